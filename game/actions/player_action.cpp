#include "game/actions/player_action.h"

#include "game/shell/chase_shell.h"

namespace pursuit {

bool PlayerAction::Enable() const {
  ChaseShell* shell = ChaseShell::Current();
  if (!shell) return false;
  return shell->EnergyUnlimited() || shell->CurrentEnergy() >= static_cast<float>(Price);
}

std::string PlayerAction::ToString() const {
  return "[(" + std::to_string(Type.x) + ", " + std::to_string(Type.y) + ")] " + Name;
}

}  // namespace pursuit
