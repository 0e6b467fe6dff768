/*
 * Puts the stored level's background and enemy pictures into the given images; a level outside the
 * list leaves both unchanged.
 */
#include "game/hub/set_bg.h"

#include "engine/ui/image.h"

namespace pursuit {

void SetBG::SetImage(const engine::Ref<engine::Image>& bg, const engine::Ref<engine::Image>& enemy) {
  const int level = SLS::Data().Level.Value();
  if (level < 1 || level > static_cast<int>(data.size())) return;
  const LevelEnemyUI& d = data[static_cast<size_t>(level - 1)];
  if (bg) bg->sprite = d.Bg;
  if (enemy) enemy->sprite = d.Enemy;
}

}  // namespace pursuit
