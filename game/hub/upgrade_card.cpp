/*
 * Fills in a card's texts and stage icon and, for a new stage, plays an entrance. UpduteButton
 * enlarges the icon, moves it to the hub's ShowTransform and starts ScaleOne, which brings it back
 * to the place Start remembered; Start must therefore run before the icon is first moved.
 */
#include "game/hub/upgrade_card.h"

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/hub/hub_game.h"
#include "game/util/plus_text.h"
#include "game/util/towards.h"

namespace pursuit {

void UpgradeCard::Start() {
  if (icon) startPos = icon->transform().position();
}

void UpgradeCard::UpduteButton(int level, int stage, int buster, int cost, bool newStage) {
  const std::vector<std::string>& icons = Icons();
  // A stage without an icon keeps the picture it had.
  if (icon && stage >= 0 && stage < static_cast<int>(icons.size())) icon->sprite = icons[static_cast<size_t>(stage)];
  // Levels count from 0 but are shown from 1.
  if (levelText) levelText->text = std::to_string(level + 1);
  if (busterText) busterText->text = PlusText(buster) + " DMG";
  if (updateText) updateText->text = std::to_string(cost);
  if (!newStage || !icon) return;
  icon->transform().SetLocalScale(glm::vec3(3.0f));
  if (HubGame* hub = HubGame::Current(); hub && hub->ShowTransform)
    icon->transform().SetPosition(hub->ShowTransform->transform().position());
  StartRoutine(ScaleOne());
}

engine::Routine UpgradeCard::ScaleOne() {
  if (newText) newText->object().SetActive(true);
  if (bg) bg->SetActive(true);
  co_await engine::WaitSeconds(2);
  if (bg) bg->SetActive(false);
  // The icon is tested again each frame since it may go during the wait. The loop ends near 1, and
  // the exact scale is set below.
  while (icon && icon->transform().localScale().x > 1.1f) {
    engine::Transform& t = icon->transform();
    t.SetLocalScale(MoveTowards(t.localScale(), glm::vec3(1.0f), 10 * engine::Time::deltaTime));
    t.SetPosition(MoveTowards(t.position(), startPos, 100 * engine::Time::deltaTime));
    co_await engine::NextFrame();
  }
  if (newText) newText->object().SetActive(false);
  if (icon) icon->transform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace pursuit
