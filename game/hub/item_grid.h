#pragma once
// One collection grid: the items that can stand for one action type.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace pursuit {

class ItemButton;

class ItemGrid : public engine::Component {
 public:
  int ActionID = 0;  // the action type whose subtypes this grid offers
  engine::Ref<ItemButton> currentBtn;  // the chosen one
};

}  // namespace pursuit
