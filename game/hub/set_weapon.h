#pragma once
// The set-up panel before a level: the items chosen for it and the play button.
#include "game/shell/base_ui.h"

namespace pursuit {

class SetWeapon : public BaseUI {
 public:
  void Show() override;
  void Hide() override;
};

}  // namespace pursuit
