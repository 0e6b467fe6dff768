#include "engine/physics/step_world.h"

#include "engine/physics/internal.h"

namespace engine::physics_internal {

// Both walk the moving bodies only: every body joins the world moving (static ones are
// colliders of their own or batches), and changes kind only out of it.
void StepWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!m_forceUpdateAllAabbs && !body->isActive()) continue;
    if (UnitOf(body) && body->isStaticOrKinematicObject()) continue;
    updateSingleAabb(body);
  }
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    Unit* u = UnitOf(body);
    // Still since the pass before last: the pass would give what it gave then.
    if (u && u->stillSaves >= 2) continue;
    body->saveKinematicState(timeStep);
    if (u) ++u->stillSaves;
  }
}

}  // namespace engine::physics_internal
