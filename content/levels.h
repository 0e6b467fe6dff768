#pragma once
#include <array>
#include <string>

namespace pursuit::content {

// What each level offers until the towns and their level files arrive.
struct LevelInfo {
  std::string news;
  std::array<bool, 4> buttons;  // police car, shooting, roadblock, tank
  float groundHue;              // the only visual difference for now
};

const LevelInfo& Level(int level);  // 1..LevelsCount; out of range gives level 1

}  // namespace pursuit::content
