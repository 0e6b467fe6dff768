#pragma once
// Scenery that stays put. The static colliders at and below a StaticBatch's object (no body
// above them, no trigger, no mesh) go into one Bullet object per layer instead of one each,
// so the world's step and its queries do not grow with the number of houses in a town.
// Queries and contacts report each collider as before: its own collider, object and layer.
// Moving one, changing its layer or disabling it takes it out and puts it back, at a cost
// that grows with the batch: meant to be rare. A change of a member's shape fields reaches
// the world when it next moves, changes layer or is enabled again.
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class PhysicsWorld;
namespace physics_internal {
struct Unit;
}

class StaticBatch : public Component {
 public:
  StaticBatch();
  ~StaticBatch() override;

  // Colliders merged, and Bullet objects they make (one per layer used).
  int colliderCount() const;
  int objectCount() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set while it is in a world
  std::vector<std::unique_ptr<physics_internal::Unit>> units_;
};

}  // namespace engine
