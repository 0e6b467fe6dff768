#pragma once
// Keeps a plate square to the main camera, whichever way its car turns: a bar over a car seen
// edge-on, or lying flat under a steep view, would not read.
#include "engine/core/component.h"

namespace pursuit {

class FaceCamera : public engine::Component {
 public:
  void LateUpdate() override;
};

}  // namespace pursuit
