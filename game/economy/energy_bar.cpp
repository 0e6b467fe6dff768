#include "game/economy/energy_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actions/player_actions_collection.h"
#include "game/ads/ads_helper.h"
#include "game/ads/publisher.h"
#include "game/record/data.h"
#include "game/shell/action_slot.h"

namespace pursuit {
namespace {

// Whole numbers without a fractional part, as the meter's number reads.
std::string EnergyText(float energy) {
  if (energy == std::floor(energy) && std::abs(energy) < 1e9f) return std::to_string(static_cast<long long>(energy));
  return std::to_string(energy);
}

}  // namespace

void EnergyBar::Awake() {
  if (!EnergyValueText) EnergyValueText = object().GetComponentInChildren<engine::Text>(true);
}

void EnergyBar::Start() {
  reward_ = SubscribeRewardReceived(
      [this](const std::string&, const engine::AdReward&, const engine::AdInfo&, AdRewardType type) {
        if (type != AdRewardType::full_energy) return;
        Energy = maxEnergy;
        UpdateBar(0);
      });
  // Any rewarded advertisement that closes resumes the game.
  closed_ = SubscribeRewardedClosed([](const std::string&, const engine::AdInfo&) { engine::Time::timeScale = 1; });
}

void EnergyBar::ShowEnergy() {
  object().SetActive(true);
  maxEnergy = Energy = static_cast<float>(SLS::Data().Energy.Value());
  // A restarted level finds the meter still shown and refilling: one refill, not two.
  StopAllRoutines();
  StartRoutine(EnergyPlus());
}

void EnergyBar::HideEnergy() {
  StopAllRoutines();
  object().SetActive(false);
}

engine::Routine EnergyBar::EnergyPlus() {
  for (;;) {
    Energy = std::clamp(Energy + plusValue, 0.0f, std::max(0.0f, maxEnergy));
    UpdateBar(0);
    co_await engine::WaitSeconds(plusTimer);
  }
}

void EnergyBar::UpdateBar(float value) {
  bool unlimited = energyPort && energyPort->EnergyUnlimited();
  if (unlimited) {
    if (EnergyValueText) EnergyValueText->text = "∞";
    if (fill) fill->SetFillAmount(1);
  } else {
    Energy += value;
    if (EnergyValueText) EnergyValueText->text = EnergyText(Energy);
    if (fill) fill->SetFillAmount(maxEnergy > 0 ? Energy / maxEnergy : 0);
  }
  if (!actionBar) return;
  PlayerActionsCollection* catalogue = actionBar->Catalogue();
  for (int i = 0; i < ActionSlot::Count; ++i) {
    PlayerAction* action = catalogue ? catalogue->GetActiveAction(i) : nullptr;
    // The look of the rocket's button (1, 1) also waits for the rocket: BtnSetActive sees to it.
    bool active = actionBar->BtnIsActive(i) && action && action->Enable();
    actionBar->BtnSetActive(i, active, true);
  }
}

void EnergyBar::FullEnergy() {
  if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowRewarded(AdRewardType::full_energy);
}

}  // namespace pursuit
