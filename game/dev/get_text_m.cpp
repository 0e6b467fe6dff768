/*
 * Copies one label's text to another, or logs and changes nothing when either is missing.
 */
#include "game/dev/get_text_m.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace pursuit {

void GetTextM::UpdateText() {
  auto* source = GetComponent<engine::Text>();
  engine::Text* target = nullptr;
  // Comparing with source keeps the label from being its own target.
  for (engine::Text* t : object().GetComponentsInChildren<engine::Text>())
    if (t != source && t->isActiveAndEnabled()) {
      target = t;
      break;
    }
  if (!target || !source) {
    engine::log::Info("---NO found");
    return;
  }
  target->text = source->text;
}

}  // namespace pursuit
