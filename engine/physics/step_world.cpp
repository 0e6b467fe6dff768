#include "engine/physics/step_world.h"

#include "engine/physics/internal.h"

namespace engine::physics_internal {

void StepWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
    if (UnitOf(o) && o->isStaticOrKinematicObject()) continue;
    updateSingleAabb(o);
  }
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    if (const Unit* u = UnitOf(body); u && u->hollow) continue;
    body->saveKinematicState(timeStep);
  }
}

}  // namespace engine::physics_internal
