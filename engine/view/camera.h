#pragma once
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

// A perspective camera looking along its object's forward axis; the window draws through
// the main one.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.45f, 0.62f, 0.8f, 1};
  int depth = 0;  // the highest active camera is the main one
};

}  // namespace engine
