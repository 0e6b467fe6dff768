#pragma once
#include "engine/core/color.h"

namespace frontend {

// The sky, fog and quality the window draws with; the app fills it from the game's palette.
struct Look {
  engine::Color skyTop{0.494f, 0.784f, 0.941f, 1};
  engine::Color horizon{0.894f, 0.953f, 1.0f, 1};
  float fogStart = 140;  // metres from the camera
  float fogEnd = 480;
  // 0: no shadow map, blob shadows, 3D at 0.75 of the screen's pixels; 1 and up: full.
  int quality = 1;
};

}  // namespace frontend
