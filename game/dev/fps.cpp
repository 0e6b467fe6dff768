/*
 * Counts Update calls, and once each real second writes the count and clears it.
 */
#include "game/dev/fps.h"

#include <cmath>
#include <string>

namespace pursuit {

engine::Routine FPS::FPSTimer() {
  for (;;) {
    co_await engine::WaitRealSeconds(1);
    if (BarFPS) BarFPS->text = std::to_string(static_cast<long>(std::lround(FPSValue)));
    FPSValue = 0;
  }
}

}  // namespace pursuit
