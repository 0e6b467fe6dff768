/*
 * Waits a full period before each payment and reads the level only then; at the defaults, level 3
 * adds 3.
 */
#include "game/economy/time_pay.h"

#include "game/record/data.h"

namespace pursuit {

void TimePay::Start() { StartRoutine(Pay()); }

engine::Routine TimePay::Pay() {
  for (;;) {
    co_await engine::WaitSeconds(PayTime);
    const int level = SLS::Data().Level.Value();
    if (level > 0) PayMoney += OnePrisonMoney * level;
  }
}

}  // namespace pursuit
