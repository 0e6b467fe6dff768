/*
 * Runs the win panel from payout to departure. Show adds the level's money to the save, then
 * either shows the next-level button at once or, above level 1, offers the tripling advertisement,
 * with the decline button following later. RewardClick only requests the advertisement; the bonus
 * arrives through the subscription made in Start, which calls GiveReward. The money field carries
 * the paid sum from Show to GiveReward, and rewarded blocks a second bonus until Hide clears it.
 */
#include "game/core/win_ui.h"

#include "engine/core/saturating.h"
#include "engine/ui/text.h"
#include "game/ads/ads_helper.h"
#include "game/ads/publisher.h"
#include "game/audio/sound_manager.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "game/core/new_item_screen.h"
#include "game/util/haptics.h"
#include "game/record/data.h"

namespace pursuit {
namespace {

void SetShown(engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void WinUI::Start() {
  reward_ = SubscribeRewardReceived(
      [this](const std::string&, const engine::AdReward&, const engine::AdInfo&, AdRewardType type) {
        // Rewards of other types, such as the energy refill, reach this handler too and must not
        // pay coins.
        if (type != AdRewardType::coinX3) return;
        SendConsumable("Money");
        GiveReward();
      });
}

void WinUI::Show() {
  // A win pays and is reported once: the panel stays up until the next level hides it.
  if (IsActive) return;
  BaseUI::Show();
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(SoundCollection::VICTORY);
  if (MainScript* main = MainScript::Instance()) main->ShowSettings(false);
  Haptics::Medium();
  SetShown(noThanks, false);
  SetShown(nextLevel, false);
  Data& data = SLS::Data();
  const auto change = SLS::Change();  // the money and the level's report
  const int level = data.Level.Value();
  if (levelComplText) levelComplText->text = "LEVEL " + std::to_string(level) + " COMPLETED";

  MainScript* m = MainScript::Instance();
  money = 0;
  // Levels count from 1 and EnemyUI from 0; a level outside the table pays 0.
  if (m && level >= 1 && level <= static_cast<int>(m->EnemyUI.size())) money = m->EnemyUI[level - 1].Money;
  float boost = static_cast<float>(data.BoostersValue[static_cast<int>(Boosters::MoneyBoost)]);
  // The booster is a percentage on top: 200 with a boost of 25 gives 200 + 50 = 250.
  money = engine::AddSat(money, engine::IntSat(static_cast<float>(money) * boost / 100.0f));
  data.Money.SetValue(engine::AddSat(data.Money.Value(), money));

  if (coinsText) coinsText->text = std::to_string(money) + sfx;
  if (X2CoinsText) X2CoinsText->text = std::to_string(engine::MulSat(3, money)) + sfx;
  if (level > 1) {
    SetShown(X2Panel, true);
    StartRoutine(TimerButton());
    SendAdOffer(AdRewardType::coinX3);
  } else {
    SetShown(nextLevel, true);
    SetShown(X2Panel, false);
  }
  // The report prefers the loader's current level and falls back to the saved one without a
  // loader.
  int current = m && m->LevelLoader ? m->LevelLoader->currentLevel : level;
  SendLevelFinished(std::to_string(current), LevelResult::win, "", "", "race");
}

engine::Routine WinUI::TimerButton() {
  co_await engine::WaitRealSeconds(noThanksWait);
  SetShown(noThanks, true);
}

void WinUI::RewardClick() {
  if (rewarded) return;
  if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowRewarded(AdRewardType::coinX3);
}

void WinUI::GiveReward() {
  // A second reward of the same showing pays nothing more.
  if (rewarded || !IsActive) return;
  if (coinsText && X2CoinsText) coinsText->text = X2CoinsText->text;
  Data& data = SLS::Data();
  // Show has already paid one share, so two more make the promised triple: after 250, this adds
  // 500 for 750 in all.
  data.Money.SetValue(engine::AddSat(data.Money.Value(), engine::MulSat(2, money)));
  rewarded = true;
  SetShown(X2Panel, false);
  SetShown(noThanks, false);
  SetShown(nextLevel, true);
}

void WinUI::NoThanks() {
  SetShown(noThanks, false);
  SetShown(nextLevel, false);
  MainScript* m = MainScript::Instance();
  if (!m) return;
  const int level = SLS::Data().Level.Value();
  // The item collection screen loads the hub itself; without it (or its level's data) the
  // game still goes on.
  if (m->NewItemCanvas && level >= 1 && level <= static_cast<int>(m->EnemyUI.size())) {
    const LevelEnemyUI& d = m->EnemyUI[level - 1];
    m->NewItemCanvas->Show(static_cast<int>(d.Item), d.ItemAmount, 2, false);
  } else if (m->LevelLoader) {
    m->LevelLoader->LoadHab(true, true);
  }
}

void WinUI::Hide() {
  BaseUI::Hide();
  // Without this reset the next win could neither request nor receive the bonus.
  rewarded = false;
}

}  // namespace pursuit
