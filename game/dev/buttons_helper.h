#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/dropdown.h"
#include "game/actions/player_actions_collection.h"
#include "game/shell/base_ui.h"

namespace pursuit {

// The developer panel: one drop-down list per action type with its variants' prices and
// icons, highest subtype first, and an arrow beside each list that has a choice to make.
class ButtonsHelper : public BaseUI {
 public:
  std::vector<engine::Ref<engine::Dropdown>> dropDowns;  // list k is action type k
  std::vector<engine::Ref<engine::SceneObject>> arrows;
  engine::Ref<PlayerActionsCollection> catalogue;

  void Start() override;
  void ShowArrow(int id);
};

}  // namespace pursuit
