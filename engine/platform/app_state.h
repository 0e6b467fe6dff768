#pragma once
#include "engine/core/event.h"

namespace engine {

// Whether the app runs in front or waits in the background (the window lost focus, the
// phone went to its home screen). While paused no frames are stepped.
class AppState {
 public:
  static bool paused() { return paused_; }
  // Raises pauseChanged on a change only.
  static void SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    pauseChanged().Invoke(paused);
  }
  static Event<bool>& pauseChanged() {
    static Event<bool> event;
    return event;
  }

 private:
  static inline bool paused_ = false;
};

}  // namespace engine
