#pragma once
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/ui/dropdown.h"
#include "game/actions/player_actions_collection.h"

namespace pursuit {

// On a developer list: when a click opens the list, the options whose variant the catalogue
// does not hold are greyed out (icon and price) and made unclickable, so a choice cannot leave an action
// button without an action. Goes on the list's object after its Dropdown, which opens the
// list on the same click.
class DropDownController : public engine::Component {
 public:
  static constexpr engine::Color kUnavailable{19 / 255.0f, 41 / 255.0f, 115 / 255.0f, 150 / 255.0f};

  int indexDropDown = 0;  // the list's action type
  engine::Ref<PlayerActionsCollection> catalogue;

  void Awake() override;
  bool WantsPointerEvents() const override { return true; }
  void OnPointerClick(const engine::PointerEvent&) override;

 private:
  engine::Ref<engine::Dropdown> _dropdown;
};

}  // namespace pursuit
