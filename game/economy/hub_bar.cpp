/*
 * Writes the recorded energy into the hub's label, and shows the button's object once the recorded
 * level exceeds 1.
 */
#include "game/economy/hub_bar.h"

#include <string>

#include "engine/ui/text.h"
#include "game/record/data.h"

namespace pursuit {

void HubBar::UpdateEnergy() {
  if (energyText) energyText->text = std::to_string(SLS::Data().Energy.Value());
}

void EneregyButton::Reveal() {
  if (SLS::Data().Level.Value() > 1 && button) button->SetActive(true);
}

}  // namespace pursuit
