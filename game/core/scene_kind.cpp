/*
 * Turns scene kinds and level numbers into names; the level number is appended without a range
 * check, 3 giving "Level3".
 */
#include "game/core/scene_kind.h"

namespace pursuit {

std::string_view Name(SceneKind kind) {
  switch (kind) {
    case SceneKind::None: return "None";
    case SceneKind::Main: return "Main";
    case SceneKind::Level: return "Level";
    case SceneKind::Hub: return "Hub";
  }
  return "None";
}

std::string LevelSceneName(int level) { return "Level" + std::to_string(level); }

}  // namespace pursuit
