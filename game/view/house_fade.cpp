/*
 * Lowers the alpha of houses that cross the lines from the camera to the framed point, and raises
 * it again once they are clear. Start files the houses' boxes in a plan; LateUpdate asks the plan
 * which houses are hit, then moves each faded entry's alpha one step towards its goal. An index
 * from the plan is also an index into houses_, so the two are rebuilt together. A hit on a house
 * that has left its filed box causes one refiling within the same frame.
 */
#include "game/view/house_fade.h"

#include <algorithm>
#include <array>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/view/mesh_renderer.h"
#include "game/view/camera_forwarding.h"

namespace pursuit {

void HouseFade::Start() {
  camera_ = GetComponent<CameraForwarding>();
  faded_.reserve(32);
  FindHouses();
}

void HouseFade::FindHouses() {
  houses_.clear();
  std::vector<HousePlan::Box> boxes;
  for (engine::BoxCollider* c : engine().FindObjectsOfType<engine::BoxCollider>()) {
    // Cars, people and props live on other layers or move with a body.
    const engine::SceneObject& o = c->object();
    if (o.layer() != engine::Layers::Default || c->isTrigger() || o.GetComponentInParent<engine::Rigidbody>()) continue;
    engine::MeshRenderer* r = o.GetComponent<engine::MeshRenderer>();
    if (!r) continue;
    const HousePlan::Box box = BoxOf(*c);
    houses_.push_back({engine::Ref<engine::MeshRenderer>(r), engine::Ref<engine::BoxCollider>(c), box});
    // Pushed in step with houses_, so box i of the plan is houses_[i]; an object skipped above
    // must be missing from both.
    boxes.push_back(box);
  }
  plan_.Build(boxes);
}

HousePlan::Box HouseFade::BoxOf(const engine::BoxCollider& box) {
  const engine::Transform& t = box.transform();
  const glm::vec3 scale = t.lossyScale();
  HousePlan::Box out;
  out.rotation = t.rotation();
  out.center = t.position() + out.rotation * (box.center * scale);
  // A mirrored object has a negative scale: size 4 at scale -1.5 still gives a half of 3.
  out.half = glm::abs(box.size * scale) * 0.5f;
  return out;
}

bool HouseFade::StandsWhereFiled(const House& house) const {
  if (!house.box || !house.renderer) return false;
  const HousePlan::Box now = BoxOf(*house.box);
  // Exact comparison works here because an unmoved box goes through the same arithmetic again.
  return now.center == house.filed.center && now.rotation == house.filed.rotation && now.half == house.filed.half;
}

bool HouseFade::IsFaded(const engine::MeshRenderer& house) const {
  for (const Faded& f : faded_)
    if (f.renderer.Get() == &house) return f.inTheWay || f.alpha < f.ownAlpha;
  return false;
}

void HouseFade::MarkInTheWay(engine::MeshRenderer& house) {
  auto it = std::find_if(faded_.begin(), faded_.end(), [&house](const Faded& f) { return f.renderer.Get() == &house; });
  // The current alpha is the house's own only while it has no entry; a second entry made mid-fade
  // would take a half-faded value as the one to go back to.
  if (it == faded_.end()) faded_.push_back({engine::Ref<engine::MeshRenderer>(&house), house.color.a, house.color.a, true});
  else it->inTheWay = true;
}

bool HouseFade::MarkHousesInTheWay(glm::vec3 eye, glm::vec3 framed) {
  const glm::vec3 side = transform().right() * spread;
  const glm::vec3 up(0, 1.2f, 0);
  const std::array<glm::vec3, 3> from{eye, eye, eye};
  const std::array<glm::vec3, 3> to{framed + up, framed + up + side, framed + up - side};
  bool moved = false;
  plan_.Crossing(from, to, [&](int i) {
    const House& h = houses_[static_cast<size_t>(i)];
    // Only noted here, since refiling inside the callback would replace the lists that Crossing is
    // still walking.
    if (!StandsWhereFiled(h)) moved = true;
    else if (engine::MeshRenderer* r = h.renderer.Get()) MarkInTheWay(*r);
  });
  return !moved;
}

void HouseFade::LateUpdate() {
  for (Faded& f : faded_) f.inTheWay = false;
  glm::vec3 framed;
  if (camera_ && camera_->FramedPoint(framed) && !MarkHousesInTheWay(transform().position(), framed)) {
    // A house met where it no longer stands: the town is filed again, and looked at again.
    for (Faded& f : faded_) f.inTheWay = false;
    FindHouses();
    MarkHousesInTheWay(transform().position(), framed);
  }
  // Real time, so houses clear while the roadblocks' slow motion runs.
  const float step = fadeTime > 0 ? engine::Time::unscaledDeltaTime / fadeTime * (1 - fadedAlpha) : 1.0f;
  // With the defaults a 0.03 s frame gives a step of 0.03 / 0.15 * 0.7 = 0.14, so going from 1 to
  // 0.3 takes about five frames.
  for (Faded& f : faded_) {
    if (!f.renderer) continue;
    // A house drawn fainter than the fade already stays as it is.
    const float goal = f.inTheWay ? std::min(fadedAlpha, f.ownAlpha) : f.ownAlpha;
    f.alpha = f.alpha > goal ? std::max(goal, f.alpha - step) : std::min(goal, f.alpha + step);
    f.renderer->color.a = f.alpha;
  }
  // An entry lasts until its house is back at its own alpha, so a house blocked again halfway back
  // still knows that value.
  std::erase_if(faded_, [](const Faded& f) { return !f.renderer || (!f.inTheWay && f.alpha >= f.ownAlpha); });
}

}  // namespace pursuit
