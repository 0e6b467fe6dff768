#pragma once
// The shot of the police cars' gunners and of the helicopter: a small impact where it meets
// something, nothing at the end of its life.
#include "engine/core/ref.h"
#include "game/shell/unit_templates_port.h"
#include "game/vehicles/projectile.h"

namespace pursuit {

class Bullet : public Projectile {
 public:
  engine::Ref<UnitTemplatesPort> templates;  // its impact effect

 protected:
  const engine::Template* ImpactEffect() const override;
  float ImpactOffset() const override { return 3; }
};

}  // namespace pursuit
