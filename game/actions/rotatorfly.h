#pragma once
// Spins the rotor blades: about the object's own z axis, so the rotor's pivot is built with
// its z pointing along the shaft.
#include "engine/core/component.h"

namespace pursuit {

class Rotatorfly : public engine::Component {
 public:
  enum class Direction { LEFT = 0, RIGHT = 1 };
  Direction direction = Direction::LEFT;
  float speed = 900;  // degrees per second

  void LateUpdate() override;
};

}  // namespace pursuit
