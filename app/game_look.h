#pragma once
// How the window and the page draw the game: its palette's sky, at the quality the game runs
// at (the renderer knows two).
#include <algorithm>

#include "content/palette.h"
#include "engine/core/time.h"
#include "frontend/renderer.h"

namespace pursuit::app {

inline frontend::Look GameLook() {
  frontend::Look look;
  look.skyTop = content::palette::SkyTop;
  look.horizon = content::palette::Horizon;
  look.quality = std::min(engine::Time::qualityLevel, 1);
  return look;
}

}  // namespace pursuit::app
