/*
 * Keeps the tank facing the robber and fires on a timer until the chase is over. Start takes the
 * target and launches ShootTimer, which calls ShootEffect for each shot. That shows the shell and
 * then has GiveDamage work out the loss from the distance at that moment, so the shell's flight
 * does not affect it.
 */
#include "game/actions/tank_fire.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/scene/templates.h"
#include "engine/view/particle_effect.h"
#include "game/vehicles/bullet_tank.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {
bool TankFire::ChaseOver() const {
  RobberCar* robber = Car::Robber.Get();
  return (chaseCamera && chaseCamera->ChaseLost()) || !robber || robber->Health <= 0;
}

void TankFire::Start() {
  car = Car::Robber.Get();
  StartRoutine(ShootTimer());
}

void TankFire::Update() { LookAtCar(); }

void TankFire::LookAtCar() {
  Car* target = car.Get();
  if (!target) return;
  glm::vec3 flat = target->transform().position() - transform().position();
  // Dropping the height difference keeps the tank level, turning it about the vertical axis alone.
  flat.y = 0;
  if (glm::length(flat) > 1e-5f) transform().SetRotation(engine::LookRotation(glm::normalize(flat)));
}

engine::Routine TankFire::ShootTimer() {
  co_await engine::WaitSeconds(0.5);
  for (;;) {
    // Returning ends the firing for good, as only Start launches this routine.
    if (ChaseOver()) co_return;
    co_await engine::WaitSeconds(shootTimer);
    // The chase may have ended during the wait: no shell at a caught robber.
    if (ChaseOver()) co_return;
    ShootEffect();
  }
}

void TankFire::ShootEffect() {
  if (shotEffect) shotEffect->Play();
  Car* target = car.Get();
  if (bullet && bulletOut) {
    glm::vec3 from = bulletOut->transform().position();
    engine::SceneObject& shell = engine::Instantiate(*bullet, from, glm::quat(1, 0, 0, 0));
    shell.SetActive(true);
    if (BulletTank* flight = shell.GetComponent<BulletTank>()) flight->Shooter = transform().root().object();
    if (target) {
      glm::vec3 dir = target->transform().position() + target->transform().forward() - from;
      if (glm::length(dir) > 1e-5f) shell.transform().SetRotation(engine::LookRotation(glm::normalize(dir)));
    }
  }
  GiveDamage();
}

float TankFire::ShotDamage(float a) const {
  // The factor falls from 20 at distance 1 or less to 1 at 20 and beyond; distance 5 gives 16,
  // which is also the damage at the default multipliers.
  float factor = a < 1 ? 20 : 21 - std::min(a, 20.0f);
  return DamageOut * factor * damagePerDist;
}

void TankFire::GiveDamage() {
  RobberCar* robber = Car::Robber.Get();
  if (!robber || robber->Health <= 0) return;
  robber->TakeDamage(ShotDamage(glm::distance(transform().position(), robber->transform().position())));
}

}  // namespace pursuit
