#pragma once
// The tutorial as the chase's units see it: whether there is one, its next step, its lesson
// on the lose timer, and the prompt a unit has just followed.
#include "game/record/data.h"

namespace pursuit {

class TutorialPort {
 public:
  virtual bool TutorPresent() const = 0;
  // Present, and running while it is not done.
  bool TutorialRunning() const { return TutorPresent() && SLS::Data().TutorDone.Value() == 0; }
  // Its next step; it ignores the call once done.
  virtual void TutorNextStep() = 0;
  virtual bool TutorTimerLoseShowing() const = 0;
  virtual void TutorTimerLoseHide() = 0;
  // The hand off-screen and the overlay away: the prompt has been followed.
  virtual void HideTutorPrompt(bool hand, bool fade) = 0;

 protected:
  ~TutorialPort() = default;
};

}  // namespace pursuit
