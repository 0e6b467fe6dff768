#pragma once
#include "engine/core/component.h"

namespace pursuit {

// Copies the text of the label on its own object into the first active label below it.
class GetTextM : public engine::Component {
 public:
  void Start() override { UpdateText(); }
  void UpdateText();
};

// Kept for the scenes that carry it; it does nothing.
class SetTextM : public engine::Component {};

}  // namespace pursuit
