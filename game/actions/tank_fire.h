#pragma once
// The tank's gun: it keeps turning to the robber and fires a shell every shootTimer
// seconds. Each shot hurts the robber at once by distance; the shell only shows it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/chase_camera_port.h"

namespace engine {
class ParticleEffect;
class Template;
}  // namespace engine

namespace pursuit {

class Car;

class TankFire : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> bulletOut;  // the muzzle
  engine::Ref<engine::ParticleEffect> shotEffect;
  const engine::Template* bullet = nullptr;  // the shell, carrying BulletTank
  float shootTimer = 2;
  float damagePerDist = 1;
  float DamageOut = 1;
  engine::Ref<Car> car;
  engine::Ref<ChaseCameraPort> chaseCamera;  // no shots once the chase is lost

  void Start() override;
  void Update() override;
  void LookAtCar();
  void ShootEffect();
  void GiveDamage();
  // The damage of one shot at distance a from the robber.
  float ShotDamage(float a) const;

 private:
  engine::Routine ShootTimer();
  bool ChaseOver() const;
};

}  // namespace pursuit
