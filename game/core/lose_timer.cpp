#include "game/core/lose_timer.h"

#include "game/actions/sniper.h"
#include "game/core/continue_ui.h"
#include "game/core/game_script.h"
#include "game/core/main_script.h"
#include "game/record/data.h"
#include "game/tutorial/tutor.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {

namespace {

Tutor* LessonDue() {
  MainScript* m = MainScript::Instance();
  Tutor* tutor = m ? m->Tutor.Get() : nullptr;
  return tutor && tutor->timerLoseStep == 0 && SLS::Data().TimerLoseTutorDone.Value() == 0 ? tutor : nullptr;
}

bool AimOpen() {
  GameScript* game = GameScript::Instance();
  Sniper* aim = game ? game->Units.Sniper.Get() : nullptr;
  return aim && aim->object().activeInHierarchy();
}

}  // namespace

void LoseTimer::StartTimer() {
  TimerRob::StartTimer();
  StopAllRoutines();
  if (Tutor* tutor = LessonDue()) {
    if (AimOpen()) StartRoutine(LessonAfterAim());
    else tutor->TimerLoseTutorShow();
  }
}

engine::Routine LoseTimer::LessonAfterAim() {
  // Both wait on the player: the lesson's frozen chase would hold the reticle still, and the
  // aim's fire control covers the button the hand points at. The timer runs meanwhile; it
  // stopping (a police car, the level's end) or running out ends this routine with it.
  co_await engine::WaitUntil([] { return !AimOpen(); });
  if (Tutor* tutor = LessonDue()) tutor->TimerLoseTutorShow();
}

void LoseTimer::TimerOut() {
  TimerRob::TimerOut();
  RobberCar* robber = Car::Robber.Get();
  // A robber already gone or out of health leaves nothing to continue, so no panel opens.
  if (!robber || robber->Health <= 0) return;
  if (MainScript* m = MainScript::Instance(); m && m->ContinueUI) m->ContinueUI->Show();
}

}  // namespace pursuit
