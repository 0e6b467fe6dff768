#include "game/view/hidden_marker.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/view/camera.h"
#include "engine/view/mesh_renderer.h"

namespace pursuit {
namespace {

// More than this many see-through things on one line of sight are never in a view.
constexpr int kMostSeenThrough = 4;

}  // namespace

bool HiddenMarker::InSight() const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return true;
  const glm::vec3 from = camera->transform().position();
  const glm::vec3 to = transform().position() + glm::vec3(0, height, 0);
  glm::vec3 dir = to - from;
  const float reach = glm::length(dir);
  if (reach < 1e-3f) return true;
  dir /= reach;
  float travelled = 0;
  for (int i = 0; i < kMostSeenThrough; ++i) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from + dir * travelled, dir, hit, reach - travelled)) return true;
    if (hit.body() == &object()) return true;
    // A house faded out of the way is seen through.
    const engine::MeshRenderer* look = hit.object ? hit.object->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!look || look->color.a >= 1) return false;
    travelled += hit.distance + 0.05f;
  }
  return false;
}

void HiddenMarker::LateUpdate() {
  if (InSight()) {
    shownFor_ += engine::Time::unscaledDeltaTime;
    // A line of sight that grazes an edge would make it flicker.
    if (shownFor_ >= holdTime) hidden_ = false;
  } else {
    shownFor_ = 0;
    hidden_ = true;
  }
  if (marker && marker->activeSelf() != hidden_) marker->SetActive(hidden_);
}

}  // namespace pursuit
