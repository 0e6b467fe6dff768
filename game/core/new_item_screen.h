#pragma once
// What the shell asks of the item collection screen, which lives in the main scene but is
// built above the shell (it loads the hub and reaches the hub's grids).
#include "engine/core/component.h"

namespace pursuit {

class NewItemScreen : public engine::Component {
 public:
  // Opens the screen for one item and adds amount to its progress.
  virtual void Show(int item, float amount, float waitTime, bool fromAd) = 0;
};

}  // namespace pursuit
