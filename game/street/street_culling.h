#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace pursuit {

// Keeps the physics of the street to what a chase car could reach soon: a passer-by, a pile,
// a fence or a traffic car far from the robber and every police car takes no part in the
// physics steps and queries until one comes near. Whatever a car has already set loose
// (a collapsed figure, a scattered pile, a knocked-away car) stays in.
class StreetCulling : public engine::Component {
 public:
  float awakeRadius = 45;  // metres from the nearest chase car
  float interval = 0.25f;  // seconds between checks; no car covers the margin in that time

  void Start() override;
  void Update() override;
  void Check();
  int awakeCount() const;

 private:
  struct Item {
    engine::Ref<engine::Component> owner;  // Human, Trash, BoomObject or TestPassCreator
    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    bool awake = true;
  };
  static bool Loose(const engine::Component& owner);
  static void SetAwake(Item& item, bool awake);

  std::vector<Item> items_;
  std::vector<glm::vec3> cars_;
  float wait_ = 0;
};

}  // namespace pursuit
