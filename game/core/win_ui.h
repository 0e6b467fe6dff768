#pragma once
// The panel of a won chase: it pays the level's money (with the money booster's bonus) and
// offers to triple it for a rewarded advertisement from the second level on.
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/shell/base_ui.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pursuit {

class WinUI : public BaseUI {
 public:
  engine::Ref<engine::Text> levelComplText;
  std::string sfx = " $";
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Text> X2CoinsText;
  engine::Ref<engine::SceneObject> X2Panel;
  float noThanksWait = 1.5f;  // real seconds before the decline button shows
  engine::Ref<engine::SceneObject> noThanks;
  engine::Ref<engine::SceneObject> nextLevel;
  engine::Ref<engine::Image> Image;
  bool rewarded = false;
  int money = 0;

  void Start() override;
  void Show() override;
  void Hide() override;
  void RewardClick();
  void NoThanks();
  void GiveReward();
  engine::Routine TimerButton();

 private:
  engine::Subscription reward_;
};

}  // namespace pursuit
