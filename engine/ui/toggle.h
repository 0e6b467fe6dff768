#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

// An on/off control; a click flips it unless it is not interactable.
class Toggle : public Component {
 public:
  bool interactable = true;
  bool isOn = false;
  Event<bool> onValueChanged;

  void SetIsOn(bool on);
  bool WantsPointerEvents() const override { return true; }
  void OnPointerClick(const PointerEvent&) override;
};

}  // namespace engine
