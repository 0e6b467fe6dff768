#include "game/core/lose_timer.h"

#include "game/core/continue_ui.h"
#include "game/core/main_script.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {

// The tutorial's one-time hint joins here once the tutorial exists.
void LoseTimer::StartTimer() { TimerRob::StartTimer(); }

void LoseTimer::TimerOut() {
  TimerRob::TimerOut();
  RobberCar* robber = Car::Robber.Get();
  if (!robber || robber->Health <= 0) return;
  if (MainScript* m = MainScript::Instance(); m && m->ContinueUI) m->ContinueUI->Show();
}

}  // namespace pursuit
