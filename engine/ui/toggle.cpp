/*
 * Flips the state on a click and raises onValueChanged only on a change.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (interactable) SetIsOn(!isOn);
}

}  // namespace engine
