#pragma once
// The car the player hunts: the level's robber. It drives its route on its own; this adds
// the damage booster and the tutorial's floor, money drops at tenths of its health, its own
// tick against the nearest police car, the progress check, and the capture.
#include <vector>

#include "game/shell/chase_end_port.h"
#include "game/shell/lose_timer_port.h"
#include "game/shell/tutorial_port.h"
#include "game/vehicles/car.h"

namespace pursuit {

class RobberCar : public Car {
 public:
  float heightOnExit = 0;
  float posUpdateTimer = 5;        // seconds between progress checks
  float minDistPerPosUpdate = 3;   // less than this between two checks: caught
  float winFOV = 30;
  float waitWinTimer = 5;
  float waitForExit = 2.5f;
  float leftOffset = 1;
  float offsetSpeed = 1;
  bool isMainRobber = true;
  // Seconds on its side or roof before it is set back on its wheels: rolled over by the
  // police it could not drive, and shoved on across the grass it left the town for good.
  float uprightAfter = 1;
  std::vector<float> hpTrigger{0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
  int currentDrop = 0;
  glm::vec3 old_pos{0.0f};
  engine::Ref<TutorialPort> tutorial;    // no damage floor or progress check without one
  engine::Ref<LoseTimerPort> loseTimer;  // stopped at the capture
  engine::Ref<ChaseEndPort> chaseEnd;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void TakeDamage(float damage) override;
  void GiveDamage() override;

  void OnWin();
  // The chase is lost (the lose panel shows): this robber, the others and the police stop
  // where they are, and nothing catches it any more.
  void OnLose();
  bool Over() const { return over_; }  // caught or lost
  void CheckForDropMoney();
  engine::Routine PosUpdate();
  engine::Routine WaitForWin();

 private:
  bool TutorialRunning() const;
  void Halt();        // this car: hands away, controls off, brakes on
  void HaltPolice();  // every police car: no driver, brakes on, hands away
  bool over_ = false;  // caught or lost
  float overturnedFor_ = 0;
};

}  // namespace pursuit
