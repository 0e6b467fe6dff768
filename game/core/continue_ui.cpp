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
}

void ContinueUI::Show() {
  BaseUI::Show();
  MainScript* m = MainScript::Instance();
  if (m && m->RestartBtn) m->RestartBtn->SetActive(false);
  SendAdOffer(AdRewardType::continue_game);
  engine::Time::timeScale = 0;
  if (noThanksText) noThanksText->object().SetActive(false);
  StartRoutine(Timer(timerStep));
  if (m && m->Buttons) m->Buttons->object().SetActive(false);
}

engine::Routine ContinueUI::Timer(float step) {
  // Real time: the chase is frozen behind the panel.
  timer = startTimer;
  for (;;) {
    if (timer < 0) {
      NoThanks();
      co_return;
    }
    co_await engine::WaitRealSeconds(step);
    if (timer < whenShowNoThanks && noThanksText) noThanksText->object().SetActive(true);
    if (timerText) timerText->text = engine::FormatTwoTwo(timer);
    timer -= step;
  }
}

void ContinueUI::Continue() {
  StopAllRoutines();
  if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowRewarded(AdRewardType::continue_game);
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
