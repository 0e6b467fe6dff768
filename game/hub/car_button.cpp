/*
 * Sells upgrades of one booster: the price comes from the level held in the record, and the same
 * upgrade step serves both a purchase and a rewarded advertisement. Start puts the button in a
 * shared list and subscribes to rewards. Upgrade charges first and then calls RealUpgrade, which
 * raises level and value, works out the next price, refreshes the listed buttons and restarts the
 * glow. The refresh covers the whole list because the buttons draw on the same money.
 */
#include "game/hub/car_button.h"

#include <algorithm>

#include "engine/core/saturating.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ads_helper.h"
#include "game/ads/publisher.h"
#include "game/core/main_script.h"
#include "game/economy/money.h"
#include "game/hub/hub_game.h"
#include "game/hub/need_money_notice.h"
#include "game/hub/rob_hub.h"
#include "game/util/plus_text.h"
#include "game/util/color_ext.h"
#include "game/util/haptics.h"

namespace pursuit {
namespace {

int Index(Boosters b) { return static_cast<int>(b); }

// With the default 200 and 50, level 3 costs 200 + 3 * 50 = 350. Both steps saturate, so a very
// high level cannot wrap round to a negative price.
int Price(int start, int level, int perLevel) { return engine::AddSat(start, engine::MulSat(level, perLevel)); }

}  // namespace

AdRewardType CarButton::RewardType(Boosters b) {
  switch (b) {
    case Boosters::MoneyBoost: return AdRewardType::upgrade_money_boost;
    case Boosters::DamageBoost: return AdRewardType::upgrade_damage_boost;
    case Boosters::ArmourBoost: return AdRewardType::upgrade_armour_boost;
  }
  return AdRewardType::upgrade_money_boost;
}

void CarButton::Start() {
  // A scene torn down without its destroy calls leaves dead entries behind.
  std::erase_if(btnsList, [](const engine::Ref<CarButton>& b) { return !b; });
  btnsList.emplace_back(this);
  // Needed before the refresh below, which compares cost with the money.
  cost = Price(startPrice, SLS::Data().BoostersLvl[Index(booster)], pricePerLevel);
  reward_ = SubscribeRewardReceived(
      [this](const std::string&, const engine::AdReward&, const engine::AdInfo&, AdRewardType type) {
        // Rewards for other boosters and for items arrive here too; without this test they would
        // upgrade this booster as well.
        if (type != RewardType(booster)) return;
        RealUpgrade();
        SendUpgrade(Name(booster), SLS::Data().BoostersValue[Index(booster)], ChangeCondition::ad_watch);
      });
  // Walks a copy, so a change to the list during the refresh cannot invalidate the loop.
  for (auto& b : std::vector<engine::Ref<CarButton>>(btnsList))
    if (b) b->UpdateButton();
  const engine::Color clear = SetAlfa(engine::Color::White(), 0);
  if (worldLight) worldLight->color = clear;
  if (btnLight) btnLight->color = clear;
}

void CarButton::OnDestroy() {
  std::erase_if(btnsList, [this](const engine::Ref<CarButton>& b) { return !b || b.Get() == this; });
  reward_ = {};
}

void CarButton::UpdateButton() {
  const Data& data = SLS::Data();
  if (worldUpdateText) worldUpdateText->text = PlusText(data.BoostersValue[Index(booster)]) + "% " + prefix;
  if (updateCostText) updateCostText->text = std::to_string(cost);
  if (data.Money.Value() >= cost) {
    if (AdButton) AdButton->SetActive(false);
  } else {
    SendAdOffer(RewardType(booster));
    if (AdButton) AdButton->SetActive(true);
  }
}

void CarButton::Upgrade() {
  Data& data = SLS::Data();
  if (data.Money.Value() < cost) {
    HubGame* hub = HubGame::Current();
    if (hub && hub->NeedMoney) {
      hub->NeedMoney->SetActive(true);
      if (auto* notice = hub->NeedMoney->GetComponent<NeedMoneyNotice>()) {
        // A repeated tap drops the earlier timer, so the notice stays up for the full time counted
        // from the last tap.
        notice->StopAllRoutines();
        notice->StartRoutine(ShowNeedMoney());
      }
    }
    return;
  }
  Haptics::Light();
  // The price, the booster and the stage it may make are one change.
  const auto change = SLS::Change();
  // The money counter may be absent in a bare hub; the record is paid all the same.
  if (MainScript* m = MainScript::Instance(); m && m->Money) m->Money->SetMoney(-cost);
  else data.Money.SetValue(data.Money.Value() - cost);
  // Must follow the payment: this replaces cost with the price of the next level.
  RealUpgrade();
  SendUpgrade(Name(booster), data.BoostersValue[Index(booster)], ChangeCondition::buy);
}

void CarButton::ShowAds() {
  if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowRewarded(RewardType(booster));
}

void CarButton::RealUpgrade() {
  Data& data = SLS::Data();
  const auto change = SLS::Change();
  data.BoostersLvl.Set(Index(booster), engine::AddSat(data.BoostersLvl[Index(booster)], 1));
  data.BoostersValue.Set(Index(booster), engine::AddSat(data.BoostersValue[Index(booster)], valuePerLevel));
  cost = Price(startPrice, data.BoostersLvl[Index(booster)], pricePerLevel);
  if (HubGame* hub = HubGame::Current(); hub && hub->RobHub) hub->RobHub->CheckUpgradeStage();
  for (auto& b : std::vector<engine::Ref<CarButton>>(btnsList))
    if (b) b->UpdateButton();
  // A second upgrade during the glow starts it afresh; two running at once would both write the
  // same colours.
  StopAllRoutines();
  StartRoutine(LightIt());
}

engine::Routine CarButton::LightIt() {
  co_await engine::NextFrame();
  engine::Color c = SetAlfa(engine::Color::White(), 0);
  auto apply = [&] {
    if (worldLight) worldLight->color = c;
    if (btnLight) btnLight->color = c;
  };
  apply();
  while (c.a < 1) {
    // At the default 0.5 per second the alpha takes about two seconds to reach 1, and as long to
    // fall back. The last step may pass the limit slightly.
    c.a += engine::Time::deltaTime * lightSpeed;
    apply();
    co_await engine::NextFrame();
  }
  while (c.a > 0) {
    c.a -= engine::Time::deltaTime * lightSpeed;
    apply();
    co_await engine::NextFrame();
  }
}

engine::Routine CarButton::ShowNeedMoney() {
  co_await engine::WaitSeconds(NeedMoneySeconds);
  if (HubGame* hub = HubGame::Current(); hub && hub->NeedMoney) hub->NeedMoney->SetActive(false);
}

}  // namespace pursuit
