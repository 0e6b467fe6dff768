#pragma once
// What a level pays and which item its win advances; indexed by Level - 1.
#include "game/record/data.h"

namespace pursuit {

struct LevelEnemyUI {
  int Money = 100;
  pursuit::Item Item = pursuit::Item::Cop_2;
  float ItemAmount = 0.5f;
};

}  // namespace pursuit
