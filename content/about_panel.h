#pragma once
// The about panel the settings corner's "i" opens: the game's version and the notices of the
// libraries and the font it ships with, which a release must show.
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace pursuit::content {

struct Notice {
  std::string_view name;
  std::string_view licence;
};

// Each as its Debian 12 package's copyright file names the licence of its own files.
const std::vector<Notice>& Notices();
std::string_view GameVersion();

// Hidden until opened; its CLOSE button hides it again.
engine::SceneObject& BuildAboutPanel(engine::Scene& scene);

}  // namespace pursuit::content
