/*
 * Extends the base countdown at both ends: its start may open the tutorial's lesson, and its end
 * may open the continue panel.
 */
#include "game/core/lose_timer.h"

#include "game/core/continue_ui.h"
#include "game/core/main_script.h"
#include "game/record/data.h"
#include "game/tutorial/tutor.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {

void LoseTimer::StartTimer() {
  TimerRob::StartTimer();
  MainScript* m = MainScript::Instance();
  if (m && m->Tutor && m->Tutor->timerLoseStep == 0 && SLS::Data().TimerLoseTutorDone.Value() == 0)
    m->Tutor->TimerLoseTutorShow();
}

void LoseTimer::TimerOut() {
  TimerRob::TimerOut();
  RobberCar* robber = Car::Robber.Get();
  // A robber already gone or out of health leaves nothing to continue, so no panel opens.
  if (!robber || robber->Health <= 0) return;
  if (MainScript* m = MainScript::Instance(); m && m->ContinueUI) m->ContinueUI->Show();
}

}  // namespace pursuit
