/*
 * Tests an entry's price against the player's energy and builds its printable label.
 */
#include "game/actions/player_action.h"

namespace pursuit {

bool PlayerAction::Enable() const {
  if (!energy) return false;
  // Energy equal to Price is enough.
  return energy->EnergyUnlimited() || energy->CurrentEnergy() >= static_cast<float>(Price);
}

std::string PlayerAction::ToString() const {
  return "[(" + std::to_string(Type.x) + ", " + std::to_string(Type.y) + ")] " + Name;
}

}  // namespace pursuit
