#pragma once
// The prison income: every pay period the prison pays for each level reached. Kept in memory
// only until it is collected.
#include "engine/core/component.h"

namespace pursuit {

class TimePay : public engine::Component {
 public:
  int OnePrisonMoney = 1;  // per level reached, per pay period
  int PayTime = 5;         // seconds of game time
  int PayMoney = 0;        // accrued, not yet collected

  void Start() override;
  engine::Routine Pay();
};

}  // namespace pursuit
