#pragma once
// The panel shown when the lose timer runs out with the robber free: a rewarded
// advertisement brings three police cars back; declining, or letting the countdown end,
// leads to the lose panel.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/shell/base_ui.h"

namespace engine {
class Text;
}

namespace pursuit {

class ContinueUI : public BaseUI {
 public:
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::Text> noThanksText;  // the decline control, hidden at first
  float timerStep = 0.02f;
  float startTimer = 5;
  float whenShowNoThanks = 4;
  float timer = 0;

  void Init();  // subscribes to the rewards and to the advertisements' closing
  void Show() override;
  void Hide() override;
  void Continue();
  void NoThanks();
  void GiveReward();
  // Counts timer down from where it stands; Show sets it to startTimer first.
  engine::Routine Timer(float step);

 private:
  void ShowNoThanks();
  engine::Subscription reward_;
  engine::Subscription closed_;
  bool adShowing_ = false;  // continue pressed and its advertisement shown: the countdown halts
};

}  // namespace pursuit
