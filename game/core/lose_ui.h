#pragma once
// The panel of a lost chase; its button leads back to the hub with the same level.
#include "game/shell/base_ui.h"

namespace pursuit {

class LoseUI : public BaseUI {
 public:
  void Show() override;
  void ToHub();
};

}  // namespace pursuit
