#pragma once
// The level preview's pictures, by level.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/level_enemy_ui.h"

namespace engine {
class Image;
}

namespace pursuit {

class SetBG : public engine::Component {
 public:
  std::vector<LevelEnemyUI> data;  // indexed by Level - 1

  void SetImage(const engine::Ref<engine::Image>& bg, const engine::Ref<engine::Image>& enemy);
};

}  // namespace pursuit
