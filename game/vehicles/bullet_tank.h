#pragma once
// The tank's shell: its own impact effect, shown also where its last ray pointed when it
// ends without an impact.
#include "game/vehicles/projectile.h"

namespace pursuit {

class BulletTank : public Projectile {
 public:
  const engine::Template* shotParticle = nullptr;

 protected:
  const engine::Template* ImpactEffect() const override { return shotParticle; }
  float ImpactOffset() const override { return 5; }
  void EndOfLife() override;
};

}  // namespace pursuit
