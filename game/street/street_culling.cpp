/*
 * Switches the colliders and bodies of street objects on or off by their distance to the chase
 * cars. Start collects the direct children that carry a known component, and Update runs Check at
 * intervals. Check gathers the car positions once, then keeps an item awake if its owner is gone,
 * set loose or near a car. Only physics parts are switched; the owner components themselves stay
 * enabled.
 */
#include "game/street/street_culling.h"

#include <glm/glm.hpp>

#include "engine/core/time.h"
#include "game/street/boom_object.h"
#include "game/street/human.h"
#include "game/street/test_pass_creator.h"
#include "game/street/trash.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {

void StreetCulling::Start() {
  items_.clear();
  for (const auto& child : object().children()) {
    engine::Component* owner = child->GetComponent<Human>();
    if (!owner) owner = child->GetComponent<Trash>();
    if (!owner) owner = child->GetComponent<BoomObject>();
    if (!owner) owner = child->GetComponent<TestPassCreator>();
    if (!owner) continue;
    Item item;
    item.owner = owner;
    for (engine::Collider* c : child->GetComponentsInChildren<engine::Collider>(true)) item.colliders.emplace_back(c);
    for (engine::Rigidbody* b : child->GetComponentsInChildren<engine::Rigidbody>(true)) item.bodies.emplace_back(b);
    items_.push_back(std::move(item));
  }
  cars_.reserve(Car::CopSlots + 1);
}

void StreetCulling::Update() {
  // wait_ starts at 0, so the first Update already checks.
  wait_ -= engine::Time::deltaTime;
  if (wait_ > 0) return;
  wait_ = interval;
  Check();
}

// Trash has no case here: a scattered pile destroys its component, which Check notices by the
// missing owner.
bool StreetCulling::Loose(const engine::Component& owner) {
  if (auto* h = dynamic_cast<const Human*>(&owner)) return h->die;
  if (auto* b = dynamic_cast<const BoomObject*>(&owner)) return b->Broken();
  if (auto* t = dynamic_cast<const TestPassCreator*>(&owner)) return t->death;
  return false;
}

void StreetCulling::SetAwake(Item& item, bool awake) {
  // Items start awake, and their parts are touched only when the state changes, not at each check.
  if (item.awake == awake) return;
  item.awake = awake;
  for (const auto& c : item.colliders)
    if (c) c->SetEnabled(awake);
  for (const auto& b : item.bodies)
    if (b) b->SetEnabled(awake);
}

int StreetCulling::awakeCount() const {
  int n = 0;
  for (const Item& item : items_) n += item.awake ? 1 : 0;
  return n;
}

void StreetCulling::Check() {
  cars_.clear();
  if (Car::Robber) cars_.push_back(Car::Robber->transform().position());
  for (const auto& cop : Car::Cops)
    if (cop) cars_.push_back(cop->transform().position());
  // Squared distances save the root: with radius 45 the limit is 2025, so a car 30 by 30 away
  // (1800) counts as near and one 40 by 30 away (2500) does not.
  const float r2 = awakeRadius * awakeRadius;
  for (Item& item : items_) {
    engine::Component* owner = item.owner.Get();
    // A scattered pile has no owner left; its pieces are physics' own now.
    if (!owner || owner->destroyed()) {
      SetAwake(item, true);
      continue;
    }
    // A knocked-away traffic car is loose only until its reset clears death; after that distance
    // decides again.
    if (Loose(*owner)) {
      SetAwake(item, true);
      continue;
    }
    const glm::vec3 at = owner->transform().position();
    bool near = false;
    for (glm::vec3 c : cars_) {
      const glm::vec3 d = c - at;
      if (glm::dot(d, d) < r2) {
        near = true;
        break;
      }
    }
    SetAwake(item, near);
  }
}

}  // namespace pursuit
