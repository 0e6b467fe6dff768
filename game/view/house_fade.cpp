#include "game/view/house_fade.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/view/mesh_renderer.h"
#include "game/view/camera_forwarding.h"

namespace pursuit {
namespace {

// Houses stand on the default layer and never move; cars, people and props live elsewhere.
constexpr uint32_t kHouses = 1u << engine::Layers::Default;
// A ray can cross a whole block of houses; more than this many are never in one view.
constexpr int kMostHousesOnARay = 8;

}  // namespace

void HouseFade::Start() {
  camera_ = GetComponent<CameraForwarding>();
  faded_.reserve(32);
}

bool HouseFade::IsFaded(const engine::MeshRenderer& house) const {
  for (const Faded& f : faded_)
    if (f.renderer.Get() == &house) return f.inTheWay || f.alpha < f.ownAlpha;
  return false;
}

void HouseFade::MarkHousesOnRay(glm::vec3 from, glm::vec3 to) {
  glm::vec3 dir = to - from;
  float reach = glm::length(dir);
  if (reach < 1e-3f) return;
  dir /= reach;
  float travelled = 0;
  for (int i = 0; i < kMostHousesOnARay && travelled < reach; ++i) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from + dir * travelled, dir, hit, reach - travelled, kHouses)) return;
    // From just inside this house the next cast passes it: a ray never hits a collider from inside.
    travelled += hit.distance + 0.05f;
    if (hit.rigidbody || !hit.object) continue;
    engine::MeshRenderer* r = hit.object->GetComponent<engine::MeshRenderer>();
    if (!r) continue;
    auto it = std::find_if(faded_.begin(), faded_.end(), [r](const Faded& f) { return f.renderer.Get() == r; });
    if (it == faded_.end()) {
      faded_.push_back({engine::Ref<engine::MeshRenderer>(r), r->color.a, r->color.a, true});
    } else {
      it->inTheWay = true;
    }
  }
}

void HouseFade::LateUpdate() {
  for (Faded& f : faded_) f.inTheWay = false;
  glm::vec3 framed;
  if (camera_ && camera_->FramedPoint(framed)) {
    const engine::Transform& eye = transform();
    const glm::vec3 from = eye.position();
    const glm::vec3 side = eye.right() * spread;
    const glm::vec3 up(0, 1.2f, 0);
    for (glm::vec3 at : {framed + up, framed + up + side, framed + up - side}) MarkHousesOnRay(from, at);
    // A ray never hits the house it starts in, so the house the camera has swung into is
    // found from the framed point looking back.
    MarkHousesOnRay(framed + up, from);
  }
  // Real time, so houses clear while the roadblocks' slow motion runs.
  const float step = fadeTime > 0 ? engine::Time::unscaledDeltaTime / fadeTime * (1 - fadedAlpha) : 1.0f;
  for (Faded& f : faded_) {
    if (!f.renderer) continue;
    // A house drawn fainter than the fade already stays as it is.
    const float goal = f.inTheWay ? std::min(fadedAlpha, f.ownAlpha) : f.ownAlpha;
    f.alpha = f.alpha > goal ? std::max(goal, f.alpha - step) : std::min(goal, f.alpha + step);
    f.renderer->color.a = f.alpha;
  }
  std::erase_if(faded_, [](const Faded& f) { return !f.renderer || (!f.inTheWay && f.alpha >= f.ownAlpha); });
}

}  // namespace pursuit
