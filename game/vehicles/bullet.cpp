#include "game/vehicles/bullet.h"

#include "game/shell/chase_shell.h"

namespace pursuit {

const engine::Template* Bullet::ImpactEffect() const {
  ChaseShell* shell = ChaseShell::Current();
  return shell ? shell->MiniShootParticleTemplate() : nullptr;
}

}  // namespace pursuit
