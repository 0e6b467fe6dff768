/*
 * Picks the small-shot particle as the bullet's impact effect, or none without templates.
 */
#include "game/vehicles/bullet.h"

namespace pursuit {

const engine::Template* Bullet::ImpactEffect() const {
  return templates ? templates->MiniShootParticleTemplate() : nullptr;
}

}  // namespace pursuit
