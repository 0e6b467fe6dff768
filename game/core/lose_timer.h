#pragma once
// The countdown that runs while no police car is on the road; at zero, with the robber still
// free, it offers the continue panel.
#include "game/shell/timer_rob.h"

namespace pursuit {

class LoseTimer : public TimerRob {
 public:
  engine::Ref<engine::SceneObject> timerTutorText;  // the tutorial's hint beside the timer

  // Shows the tutorial's lesson the first time; over an open aim, once the aim closes.
  void StartTimer() override;
  void TimerOut() override;

 private:
  engine::Routine LessonAfterAim();
};

}  // namespace pursuit
