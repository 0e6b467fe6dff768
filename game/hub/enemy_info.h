#pragma once
// The level preview's information: the robber's name, the stars and the reward.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/level_enemy_ui.h"

namespace engine {
class Text;
}

namespace pursuit {

class EnemyInfo : public engine::Component {
 public:
  std::vector<LevelEnemyUI> data;  // indexed by Level - 1
  engine::Ref<engine::Text> text;
  std::vector<engine::Ref<engine::SceneObject>> starsObject;
  engine::Ref<engine::Text> rewardMoney;

  void Start() override;
  // The money a win of this level pays with the money booster.
  static int Reward(int money, int bonus);
};

}  // namespace pursuit
