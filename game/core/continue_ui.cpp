#include "game/core/continue_ui.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/actions/buttons.h"
#include "game/ads/ads_helper.h"
#include "game/ads/publisher.h"
#include "game/core/fade.h"
#include "game/core/lose_ui.h"
#include "game/core/main_script.h"
#include "game/economy/energy_bar.h"
#include "game/shell/action_slot.h"
#include "game/view/camera_forwarding.h"
#include "game/core/game_script.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {

void ContinueUI::Init() {
  reward_ = SubscribeRewardReceived(
      [this](const std::string&, const engine::AdReward&, const engine::AdInfo&, AdRewardType type) {
        if (type == AdRewardType::continue_game) GiveReward();
      });
  // Paid, the panel has gone by now; skipped, the offer goes on as if none had been shown.
  closed_ = SubscribeRewardedClosed([this](const std::string&, const engine::AdInfo&) {
    if (!adShowing_) return;
    adShowing_ = false;
    if (!IsActive) return;
    ShowNoThanks();
    StartRoutine(Timer(timerStep));
  });
}

void ContinueUI::ShowNoThanks() {
  if (noThanksText) noThanksText->object().SetActive(true);
}

void ContinueUI::Show() {
  BaseUI::Show();
  MainScript* m = MainScript::Instance();
  if (m && m->RestartBtn) m->RestartBtn->SetActive(false);
  SendAdOffer(AdRewardType::continue_game);
  engine::Time::timeScale = 0;
  if (noThanksText) noThanksText->object().SetActive(false);
  adShowing_ = false;
  timer = startTimer;
  StartRoutine(Timer(timerStep));
  if (m && m->Buttons) m->Buttons->object().SetActive(false);
}

engine::Routine ContinueUI::Timer(float step) {
  // Real time, since the chase is frozen behind the panel; and the time that really passed,
  // not one step a wait, which a frame longer than the step stretches (five seconds took 6.3
  // at 40 frames a second, 8.4 at 30 or 60). The engine's unscaled clock is the fixed frame
  // time headless, so same-seed runs stay the same.
  double last = engine::Time::unscaledTime;
  for (;;) {
    if (timer < 0) {
      NoThanks();
      co_return;
    }
    co_await engine::WaitRealSeconds(step);
    if (timer < whenShowNoThanks) ShowNoThanks();
    if (timerText) timerText->text = engine::FormatTwoTwo(timer);
    const double now = engine::Time::unscaledTime;
    timer -= static_cast<float>(now - last);
    last = now;
  }
}

void ContinueUI::Continue() {
  AdsHelper* ads = AdsHelper::Instance();
  // With none to show the request is refused, and a countdown halted for it would leave the
  // panel open for good: the offer goes on, and the decline shows at once.
  if (!ads || !IsRewardedReady()) {
    if (ads) ads->ShowRewarded(AdRewardType::continue_game);
    ShowNoThanks();
    return;
  }
  StopAllRoutines();
  adShowing_ = true;
  ads->ShowRewarded(AdRewardType::continue_game);
}

void ContinueUI::GiveReward() {
  // Paid once per showing: a reward that comes after the panel closed spawns nothing.
  if (!IsActive) return;
  engine::log::Info("!!!!!!!!!!!!!!!!!!!!  GiveReward");
  MainScript* m = MainScript::Instance();
  if (m && m->Buttons) {
    m->Buttons->object().SetActive(true);
    for (int i = 0; i < 3; ++i) m->Buttons->SpawnCop(ActionSlot::PoliceCar, m->Buttons->GetSpawnPos());
  }
  Hide();
}

void ContinueUI::NoThanks() {
  MainScript* m = MainScript::Instance();
  if (m) m->CloseAimOverlay();
  if (RobberCar* robber = Car::Robber.Get()) robber->OnLose();
  if (m && m->EnergyBar) m->EnergyBar->HideEnergy();
  if (m && m->Buttons) m->Buttons->object().SetActive(false);
  if (m && m->LoseUI) m->LoseUI->Show();
  if (GameScript* game = GameScript::Instance(); game && game->GameCamera) game->GameCamera->Lose = true;
  if (m && m->FadeOnLoad) m->FadeOnLoad->StartFadeIn(false);
  Hide();
}

void ContinueUI::Hide() {
  BaseUI::Hide();
  MainScript* m = MainScript::Instance();
  if (m && m->RestartBtn) m->RestartBtn->SetActive(true);
  engine::Time::timeScale = 1;
  StopAllRoutines();
}

}  // namespace pursuit
