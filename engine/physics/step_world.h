#pragma once
// Private to engine/physics: Bullet's world, minus the work our sync has done already.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_internal {

class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Our static and kinematic objects and our triggers move only when we push them, and the
  // push updates their bounds: Bullet would compute the same bounds again every step.
  void updateAabbs() override;
  // A kinematic body that stands still keeps the velocity its pass last gave.
  void saveKinematicState(btScalar timeStep) override;
};

}  // namespace engine::physics_internal
