#pragma once
// A police car the player calls in: it takes the armour booster, registers, chases the
// robber and hurts the nearest one once a second; it is removed when destroyed or left too
// far behind, and the lose timer runs while none is left.
#include "game/shell/action_bar_port.h"
#include "game/shell/lose_timer_port.h"
#include "game/shell/tutorial_port.h"
#include "game/vehicles/car.h"

namespace pursuit {

class PoliceCar : public Car {
 public:
  engine::Ref<engine::SceneObject> Lights;  // switched off when the car is removed
  int index = -1;                           // its slot in Car::Cops; -1 until it starts
  engine::Ref<LoseTimerPort> loseTimer;
  engine::Ref<ActionBarPort> actionBar;  // the police counter
  engine::Ref<TutorialPort> tutorial;    // the lose timer waits for the tutorial's end

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  // Holds the car's driver behind the police car ahead of it in its lane, when its driver
  // keeps a following gap.
  void FollowTheCarAhead();
  void TakeDamage(float damage) override;
  void GiveDamage() override;

  // Counts it against the police limit, once: at its spawn, so that a second press in the
  // same frame sees it, or else when it starts.
  void CountIn();
  void ApplyUpgrade();
  void RemoveCop();
  engine::Routine RemoveCopObject(float t);

 private:
  void TakeSlot();
  bool counted_ = false;
};

}  // namespace pursuit
