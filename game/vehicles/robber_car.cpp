/*
 * Runs a robber from registration to the end of the chase. Awake fills a slot and Start begins the
 * repeated movement check, while TakeDamage wears Health down; a killing hit and a failed check
 * both lead to OnWin, and a lost chase comes in through OnLose. Either way over_ is set, and later
 * damage, captures and uprighting do nothing. The main robber passes the ending on to the other
 * robbers and halts the police, and after a capture its WaitForWin plays the closing steps.
 */
#include "game/vehicles/robber_car.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/saturating.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/templates.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/vehicle/car_controller.h"
#include "engine/view/animator.h"
#include "engine/view/particle_effect.h"
#include "game/vehicles/police_car.h"

namespace pursuit {
void RobberCar::Awake() {
  Car::Awake();
  for (auto& slot : RobCars) {
    if (slot) continue;
    slot = this;
    break;
  }
  if (isMainRobber) Robber = this;
}

void RobberCar::Start() {
  Car::Start();
  // Set before PosUpdate starts, so the first check measures from the starting point and not from
  // the origin.
  old_pos = position();
  StartRoutine(PosUpdate());
  if (anim) anim->SetBool("IsCop", false);
  RobCount += 1;
}

void RobberCar::FixedUpdate() {
  if (over_ || !rb) return;
  const engine::Transform& t = transform();
  // An up axis above 0.5 means a tilt under 60 degrees, which counts as on its wheels and clears
  // the timer.
  if (t.up().y > 0.5f) {
    overturnedFor_ = 0;
    return;
  }
  overturnedFor_ += engine::Time::fixedDeltaTime;
  if (overturnedFor_ < uprightAfter) return;
  overturnedFor_ = 0;
  // Upright where it lies, heading the way its nose or, standing on it, its roof points.
  glm::vec3 heading = std::abs(t.forward().y) < 0.9f ? t.forward() : t.up();
  // Neither choice flattens to zero length, which normalize could not take: a nose with y under
  // 0.9 keeps more than 0.43 of its length, and with a steeper nose the roof axis is close to
  // level.
  heading.y = 0;
  rb->MoveRotation(engine::LookRotation(glm::normalize(heading)));
  rb->MovePosition(rb->position() + glm::vec3(0, 0.5f, 0));
  rb->SetVelocity(glm::vec3(0.0f));
  rb->SetAngularVelocity(glm::vec3(0.0f));
}

bool RobberCar::TutorialRunning() const { return tutorial && tutorial->TutorialRunning(); }

void RobberCar::TakeDamage(float damage) {
  // Caught or lost, nothing hurts it any more.
  if (over_) return;
  // A hit that starts above 100 lands in full, whatever it leaves.
  if (Health <= 100 && TutorialRunning()) return;
  // A booster of 20 turns a hit of 10 into 12.
  float d = damage * static_cast<float>(engine::AddSat(100, SLS::Data().BoostersValue[static_cast<int>(Boosters::DamageBoost)])) / 100;
  if (Health > d) {
    Health -= d;
    CheckForDropMoney();
  } else if (Health > 0) {
    // The killing hit drops no money.
    for (auto& effect : OnDeathParticle)
      if (effect) effect->Play();
    OnWin();
  }
}

void RobberCar::CheckForDropMoney() {
  if (currentDrop >= static_cast<int>(hpTrigger.size())) return;
  // With MaxHealth 100 and the first trigger at 0.9, a hit down to 65 drops once. The 0.8 trigger
  // is then already met, so the next hit it survives drops again, however small.
  if (Health > MaxHealth * hpTrigger[currentDrop]) return;
  if (templates)
    if (const engine::Template* drop = templates->MoneyDropTemplate()) engine::Instantiate(*drop, &transform());
  // One drop a hit, even when the hit crossed several thresholds.
  currentDrop += 1;
}

void RobberCar::GiveDamage() {
  if (Health <= 0 || CopsCount < 1) return;
  PoliceCar* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  glm::vec3 here = transform().position();
  for (int i = 0; i < MaxCopsCount; ++i) {
    PoliceCar* cop = Cops[i].Get();
    if (!cop || cop->Health == 0) continue;
    float d = glm::distance(here, cop->transform().position());
    if (d < best) best = d, nearest = cop;
  }
  if (!nearest) return;
  nearest->TakeDamage(DistanceDamage(best));
  shootTarget = nearest;
}

engine::Routine RobberCar::PosUpdate() {
  // The tutorial level has no progress check.
  if (TutorialRunning()) {
    co_await engine::NextFrame();
    co_return;
  }
  auto done = [this] { return Health <= 0 || (chaseEnd && chaseEnd->LoseShown()); };
  for (;;) {
    if (done()) co_return;
    co_await engine::WaitSeconds(posUpdateTimer);
    // Caught during the wait, a boxed-in robber has hardly moved: it is not caught again.
    if (done()) co_return;
    // The distance is a straight line from the last accepted point, so a car that circles back to
    // within 3 metres (the default) counts as stuck. After OnWin the loop ends at done(), because
    // Health is 0.
    glm::vec3 p = position();
    // A robber the police have boxed in is caught.
    if (glm::distance(old_pos, p) < minDistPerPosUpdate) OnWin();
    else old_pos = p;
  }
}

void RobberCar::OnWin() {
  // Caught or lost, the chase is over: a robber is caught once.
  if (over_) return;
  over_ = true;
  if (chaseEnd) {
    chaseEnd->CloseAimOverlay();
    chaseEnd->ShowBarIdle();
  }
  Halt();
  Health = 0;
  RobCount -= 1;
  if (!isMainRobber) return;

  // The others return at the check above, so the police halt and the win sequence run once, from
  // the main robber.
  for (auto& other : RobCars)
    if (RobberCar* r = other.Get(); r && !r->isMainRobber) r->OnWin();
  HaltPolice();
  if (chaseCamera) chaseCamera->SetTargetFOV(winFOV);
  if (loseTimer) loseTimer->StopLoseTimer();
  StartRoutine(WaitForWin());
}

void RobberCar::OnLose() {
  // Ends the movement check, so it cannot report a capture after the loss. Health and RobCount
  // stay as they are, unlike in OnWin.
  StopAllRoutines();
  if (over_) return;
  over_ = true;
  Halt();
  if (!isMainRobber) return;
  for (auto& other : RobCars)
    if (RobberCar* r = other.Get(); r && !r->isMainRobber) r->OnLose();
  HaltPolice();
}

void RobberCar::Halt() {
  if (leftHand) leftHand->SetActive(false);
  if (rightHand) rightHand->SetActive(false);
  if (carController) {
    carController->controls.controlEnabled = false;
    carController->controls.engineEnabled = false;
    carController->controls.brake = 1;
  }
}

void RobberCar::HaltPolice() {
  for (int i = 0; i < MaxCopsCount; ++i) {
    PoliceCar* cop = Cops[i].Get();
    if (!cop) continue;
    if (cop->aiDriver) cop->aiDriver->SetEnabled(false);
    if (cop->carController) cop->carController->controls.brake = 1;
    if (cop->leftHand) cop->leftHand->SetActive(false);
    if (cop->rightHand) cop->rightHand->SetActive(false);
  }
}

engine::Routine RobberCar::WaitForWin() {
  // By default the figures step out 2.5 seconds after the capture and the win shows 5 seconds
  // later, 7.5 in all.
  co_await engine::WaitSeconds(waitForExit);
  if (chaseEnd) chaseEnd->HideUIonWIN(0);
  StepOut(leftOffset, offsetSpeed, heightOnExit);
  for (int i = 0; i < MaxCopsCount; ++i)
    if (PoliceCar* cop = Cops[i].Get(); cop && cop->anim) cop->StepOut(leftOffset, offsetSpeed, heightOnExit);
  co_await engine::WaitSeconds(waitWinTimer);
  if (chaseEnd) chaseEnd->ShowWin();
}

}  // namespace pursuit
