/*
 * Fills the lists from the catalogue at start and preselects the variant each action type has
 * chosen. Option numbers and subtypes run in opposite directions, so each index is mirrored.
 */
#include "game/dev/buttons_helper.h"

#include <string>

namespace pursuit {

void ButtonsHelper::ShowArrow(int id) {
  if (id < 0 || static_cast<size_t>(id) >= arrows.size()) return;
  if (engine::SceneObject* arrow = arrows[static_cast<size_t>(id)].Get()) arrow->SetActive(true);
}

void ButtonsHelper::Start() {
  if (!catalogue) return;
  for (size_t k = 0; k < dropDowns.size(); ++k) {
    engine::Dropdown* list = dropDowns[k].Get();
    if (!list) continue;
    const int type = static_cast<int>(k);
    const int count = catalogue->GetPlayerActionsCount(type);
    std::vector<engine::Dropdown::OptionData> options;
    for (int s = count - 1; s >= 0; --s) {
      PlayerAction* action = catalogue->GetPlayerAction(type, s);
      options.push_back({action ? std::to_string(action->Price) : std::string("?"), action ? action->Icon : std::string()});
      // A single variant leaves nothing to choose, so the arrow needs a subtype above 0.
      if (s > 0) ShowArrow(type);
    }
    list->AddOptions(options);
    int chosen = 0;
    if (catalogue->ActivaActions && k < catalogue->ActivaActions->size()) chosen = (*catalogue->ActivaActions)[k];
    // With 4 options and subtype 1 chosen, 4 - 1 - 1 selects option 2. Listeners are not told, as
    // nobody has made a choice.
    list->SetValueWithoutNotify(static_cast<int>(list->options.size()) - 1 - chosen);
  }
}

}  // namespace pursuit
