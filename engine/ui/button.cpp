/*
 * Turns a delivered click into onClick, but only while interactable, active and enabled.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace engine
