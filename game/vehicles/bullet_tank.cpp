/*
 * Shows the impact at the stored hit before destroying the object.
 */
#include "game/vehicles/bullet_tank.h"

#include "engine/core/engine.h"

namespace pursuit {

void BulletTank::EndOfLife() {
  ShowImpact(hit.point, hit.normal);
  engine().Destroy(object());
}

}  // namespace pursuit
