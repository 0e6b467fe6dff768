#pragma once
// The guided first level: four frozen moments with a bobbing hand pointing at what to do
// (call a police car, shoot, open the roadblocks, place them), only the asked-for button
// pressable and energy free; and a one-time lesson the first time the lose timer starts.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace pursuit {

class Tutor : public engine::Component {
 public:
  glm::vec2 screen{1080, 1920};  // reference canvas; places the hand for the last step
  int step = 0;                  // steps completed, 0 to 4
  int timerLoseStep = 0;         // 1 while the lose-timer lesson shows

  static constexpr glm::vec2 HiddenHand{-666, 0};
  static constexpr glm::vec2 PoliceHand{160, 500};
  static constexpr glm::vec2 ShootHand{415, 500};
  static constexpr glm::vec2 BlockHand{670, 500};

  // Running: present and the record says not done.
  static bool InProgress();

  void TutorCheck();
  void NextStep();
  void TimerLoseTutorShow();
  void TimerLoseTutorHide();

  engine::Routine TutorBody1();
  engine::Routine TutorBody2();
  engine::Routine TutorBody3();
  engine::Routine TutorBody5();
  engine::Routine HandMove();

 private:
  void HideHand();
  void PointHand(glm::vec2 at, glm::vec2 press);
  void Finish();
  engine::RoutineHandle handMove_;
};

}  // namespace pursuit
