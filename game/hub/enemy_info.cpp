/*
 * Fills the level preview once at start, from the table row of the current level and the recorded
 * money booster.
 */
#include "game/hub/enemy_info.h"

#include <string>

#include "engine/core/saturating.h"
#include "engine/ui/text.h"

namespace pursuit {

int EnemyInfo::Reward(int money, int bonus) {
  // A bonus of 50 on 200 money gives 150 / 100 * 200 = 300.
  return engine::IntSat((static_cast<float>(bonus) + 100.0f) / 100.0f * static_cast<float>(money));
}

void EnemyInfo::Start() {
  const int level = SLS::Data().Level.Value();
  // Levels count from 1; outside the table the scene's own content stays.
  if (level < 1 || level > static_cast<int>(data.size())) return;
  const LevelEnemyUI& d = data[static_cast<size_t>(level - 1)];
  if (!d.name.empty() && text) text->text = d.name;
  if (rewardMoney)
    rewardMoney->text = std::to_string(Reward(d.Money, SLS::Data().BoostersValue[static_cast<int>(Boosters::MoneyBoost)]));
  for (int i = 0; i < d.Stars && i < static_cast<int>(starsObject.size()); ++i)
    if (starsObject[static_cast<size_t>(i)]) starsObject[static_cast<size_t>(i)]->SetActive(true);
}

}  // namespace pursuit
