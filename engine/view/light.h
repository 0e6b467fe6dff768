#pragma once
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

// A directional light shining along its object's forward axis, plus the scene's ambient.
class Light : public Component {
 public:
  Light() { ListIn<Light>(); }

  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1;
  Color ambient{0.49f, 0.6f, 0.7f, 1.0f};  // sky-coloured fill, about a third of the sun
  float ambientIntensity = 0.35f;
  bool shadows = true;
};

}  // namespace engine
