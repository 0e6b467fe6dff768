#pragma once
// What a level pays, which item its win advances and how its preview looks; indexed by
// Level - 1.
#include <string>

#include "game/record/data.h"

namespace pursuit {

struct LevelEnemyUI {
  std::string Bg;     // sprite of the preview's background
  std::string name;   // the robber's name; empty keeps the preview label's own text
  std::string Enemy;  // sprite of the robber in the preview
  int Stars = 0;
  int Money = 100;
  pursuit::Item Item = pursuit::Item::Cop_2;
  float ItemAmount = 0.5f;
};

}  // namespace pursuit
