#include "game/dev/check_choice.h"

#include <stdexcept>

namespace pursuit {

void CheckChoice::Choose(int type, int option) {
  if (!catalogue || !catalogue->ActivaActions) return;
  auto& chosen = *catalogue->ActivaActions;
  if (static_cast<size_t>(type) >= chosen.size()) return;
  const int count = catalogue->GetPlayerActionsCount(type);
  const int subtype = count - 1 - option;
  // An option that stands for no variant would leave the button without an action.
  if (subtype < 0 || subtype >= count) return;
  chosen[static_cast<size_t>(type)] = subtype;
}

void CheckChoice::ChoiceBus(int) { throw std::logic_error("Error code!!!"); }

}  // namespace pursuit
