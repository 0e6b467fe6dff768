/*
 * Runs one police car from its start to its delayed destruction. Start enters it in the shared
 * slot table and raises CopsCount; FixedUpdate then checks its distance to the robber and picks a
 * leader from the same table. TakeDamage and the leash both end in RemoveCop, which lowers the
 * counts at once but leaves the object and its slot in place until RemoveCopObject runs. In
 * between, zero Health marks the car as out of the chase.
 */
#include "game/vehicles/police_car.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/saturating.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/vehicle/car_controller.h"
#include "engine/view/animator.h"
#include "engine/view/particle_effect.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {

void PoliceCar::Awake() { Car::Awake(); }

void PoliceCar::Start() {
  Car::Start();
  ApplyUpgrade();
  if (loseTimer && loseTimer->LoseTimerGoing()) loseTimer->StopLoseTimer();
  CountIn();
  CopsCount += 1;
  TakeSlot();
  if (anim) {
    anim->SetInteger("State", 1);
    anim->SetBool("IsCop", true);
  }
  if (aiDriver)
    if (RobberCar* robber = Robber.Get()) aiDriver->Chase(robber->object());
}

void PoliceCar::CountIn() {
  if (counted_) return;
  counted_ = true;
  if (actionBar) actionBar->CountCops(+1);
}

void PoliceCar::ApplyUpgrade() {
  // Scales MaxHealth in place, so a second call would compound: a booster of 25 turns 100 into
  // 125. The saturating add keeps a huge booster from wrapping round.
  MaxHealth = MaxHealth * static_cast<float>(engine::AddSat(100, SLS::Data().BoostersValue[static_cast<int>(Boosters::ArmourBoost)])) / 100;
  Health = MaxHealth;
}

void PoliceCar::TakeSlot() {
  // MaxCopsCount stands for "no free slot found". With 3 slots used and slot 1 free the car takes
  // 1; with none free it takes 3 and the mark rises to 4.
  index = MaxCopsCount;
  for (int i = 0; i < MaxCopsCount; ++i)
    if (!Cops[i]) {
      index = i;
      break;
    }
  if (index == MaxCopsCount) MaxCopsCount += 1;
  Cops[index] = this;
}

void PoliceCar::FixedUpdate() {
  // The leash: a car left too far behind leaves the chase.
  RobberCar* robber = Robber.Get();
  // RemoveCop zeroes Health, so the Health test lets the leash fire once.
  if (robber && Health > 0 && glm::distance(transform().position(), robber->transform().position()) > maxDistance)
    RemoveCop();
  FollowTheCarAhead();
}

void PoliceCar::FollowTheCarAhead() {
  if (!aiDriver || aiDriver->followGap <= 0) return;
  const engine::Transform& t = transform();
  const glm::vec3 here = t.position(), forward = t.forward(), right = t.right();
  // The nearest police car ahead within a lane's width either side of this one's line.
  constexpr float kHalfLane = 2.5f;
  const float reach = aiDriver->followGap * 2;
  PoliceCar* leader = nullptr;
  float best = reach;
  for (int i = 0; i < MaxCopsCount; ++i) {
    PoliceCar* other = Cops[i].Get();
    if (!other || other == this || other->Health <= 0) continue;
    const glm::vec3 to = other->transform().position() - here;
    const float ahead = glm::dot(to, forward);
    // ahead is the distance along this car's heading, and best is both the range limit and the
    // nearest so far. With a gap of 8 the search starts at 16: a car 10 ahead and 1 aside
    // qualifies, one 3 aside does not.
    if (ahead <= 0 || ahead >= best || std::abs(glm::dot(to, right)) > kHalfLane) continue;
    best = ahead;
    leader = other;
  }
  if (leader) aiDriver->leader = engine::Ref<engine::SceneObject>(leader->object());
  else aiDriver->leader.Reset();
}

void PoliceCar::TakeDamage(float damage) {
  // A hit equal to Health kills: 30 against 30 takes the second branch.
  if (damage < Health) {
    Health -= damage;
  } else if (Health > 0) {
    for (auto& effect : OnDeathParticle)
      if (effect) effect->Play();
    RemoveCop();
    Health = 0;
  }
}

void PoliceCar::GiveDamage() {
  if (Health <= 0 || RobCount <= 0) return;
  RobberCar* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  glm::vec3 here = transform().position();
  for (auto& slot : RobCars) {
    RobberCar* r = slot.Get();
    if (!r) continue;
    float d = glm::distance(here, r->transform().position());
    if (d < best) best = d, nearest = r;
  }
  if (nearest) shootTarget = nearest;
  Car* target = shootTarget.Get();
  if (!target) return;
  target->TakeDamage(DistanceDamage(glm::distance(here, target->transform().position())));
}

void PoliceCar::RemoveCop() {
  Health = 0;
  // Must come down before the test below, which starts the lose timer only when this was the last
  // car.
  CopsCount -= 1;
  if (actionBar) actionBar->CountCops(-1);
  RobberCar* robber = Robber.Get();
  bool tutorialOver = !tutorial || !tutorial->TutorPresent() || SLS::Data().TutorDone.Value() == 1;
  // No lose timer once the chase is over, won or lost.
  if (CopsCount == 0 && robber && robber->Health > 0 && !robber->Over() && tutorialOver && loseTimer) loseTimer->StartLoseTimer();
  if (carController) carController->controls.brake = 1;
  if (canvas) canvas->SetActive(false);
  if (carController) {
    carController->controls.controlEnabled = false;
    carController->controls.engineEnabled = false;
  }
  StartRoutine(RemoveCopObject(10));
  if (Lights) Lights->SetActive(false);
}

engine::Routine PoliceCar::RemoveCopObject(float t) {
  co_await engine::WaitSeconds(t);
  if (index >= 0 && Cops[index] == this) Cops[index].Reset();
  engine().Destroy(object());
}

}  // namespace pursuit
