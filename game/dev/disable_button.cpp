/*
 * Reads the saved level at each activation and switches the button, its image and its direct
 * children together, leaving its own object active.
 */
#include "game/dev/disable_button.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/record/data.h"

namespace pursuit {

void DisableButton::OnEnable() {
  const bool on = SLS::Data().Level.Value() != 1;
  if (auto* button = GetComponent<engine::Button>()) button->interactable = on;
  if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(on);
  for (const auto& child : object().children()) child->SetActive(on);
}

}  // namespace pursuit
