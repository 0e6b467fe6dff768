#pragma once
#include "engine/core/event.h"
#include "engine/core/component.h"

namespace engine {

// Raises onClick when a press that began on it is released over it. A button that is not
// interactable still takes the press (so nothing beneath reacts) but does not click.
class Button : public Component {
 public:
  Event<> onClick;
  bool interactable = true;

  bool WantsPointerEvents() const override { return true; }
  void OnPointerClick(const PointerEvent&) override;
};

}  // namespace engine
