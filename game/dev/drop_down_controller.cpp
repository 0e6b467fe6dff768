#include "game/dev/drop_down_controller.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace pursuit {

void DropDownController::Awake() {
  if (auto* dropdown = GetComponent<engine::Dropdown>()) _dropdown = *dropdown;
}

void DropDownController::OnPointerClick(const engine::PointerEvent&) {
  engine::Dropdown* dropdown = _dropdown.Get();
  if (!dropdown || !catalogue) return;
  // The click may just have closed it.
  engine::SceneObject* opened = dropdown->list();
  if (!opened || !opened->activeInHierarchy() || opened->destroyed()) return;
  // Toggle 0 is the hidden item template; toggle j is option j - 1.
  std::vector<engine::Toggle*> toggles = opened->GetComponentsInChildren<engine::Toggle>(true);
  const int count = catalogue->GetPlayerActionsCount(indexDropDown);
  for (int i = 1; i <= count; ++i) {
    // Options run from the highest subtype down; a missing one is logged by the lookup.
    const PlayerAction* action = catalogue->GetPlayerAction(indexDropDown, i - 1);
    const int j = count + 1 - i;
    engine::log::Info(std::to_string(i) + " " + std::to_string(j) + " (" + std::to_string(toggles.size()) + ")");
    if (action || j >= static_cast<int>(toggles.size())) continue;
    engine::Toggle& option = *toggles[static_cast<size_t>(j)];
    option.interactable = false;
    bool tinted = false;
    for (const auto& child : option.object().children()) {
      if (child->name == "Image" && !tinted) {
        engine::log::Info("GAME OBJECT");
        if (auto* image = child->GetComponent<engine::Image>()) image->color = kUnavailable;
        tinted = true;
      }
      // The price greys out with the icon, or an option without an icon would look choosable.
      if (auto* label = child->GetComponent<engine::Text>()) label->color = kUnavailable;
    }
  }
}

}  // namespace pursuit
