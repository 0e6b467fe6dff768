/*
 * Shows an item's progress and opens it, both after a level and from the hub's collection. Show
 * records the gain first, then FillAnim brings the picture up to the record and offers the next
 * button: add by advertisement, open by advertisement, or open free. Rewards come back through
 * OnReward, which fills or opens the item in currentItem. Whether a GameScript exists tells the
 * two places apart: with a level loaded, Close leads on to the hub, while in the hub it just hides
 * the panel, and opening reports back to the button that asked for it.
 */
#include "game/hub/new_item_canvas.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actions/buttons.h"
#include "game/ads/ads_helper.h"
#include "game/ads/publisher.h"
#include "game/core/game_script.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "game/economy/energy_bar.h"
#include "game/hub/grid_buttons.h"
#include "game/hub/item_button.h"

namespace pursuit {
namespace {

void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void RequestRewarded(AdRewardType type) {
  if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowRewarded(type);
}

}  // namespace

void NewItemCanvas::Awake() {
  const int spriteCount = spritesParent ? spritesParent->transform().childCount() : 0;
  const int modelCount = modelsParent ? modelsParent->transform().childCount() : 0;
  if (spriteCount != modelCount) engine::log::Error("[ItemCanvas] ??" "?-?? ????? ? Models != ??" "?-?? ????? ? Sprites");
  sprites.assign(static_cast<size_t>(spriteCount), {});
  spritesFill.assign(static_cast<size_t>(spriteCount), {});
  models.assign(static_cast<size_t>(modelCount), {});
  // The position among the children is the item's number, here and in the record, so the scene
  // order must match Item.
  for (int i = 0; i < spriteCount; ++i) {
    engine::SceneObject& child = spritesParent->transform().GetChild(i).object();
    sprites[static_cast<size_t>(i)] = child.GetComponent<engine::Image>();
    if (child.transform().childCount() > 0) {
      engine::Image* fill = child.transform().GetChild(0).object().GetComponent<engine::Image>();
      spritesFill[static_cast<size_t>(i)] = fill;
      if (fill) fill->SetFillAmount(SLS::Data().Items[i]);
    }
  }
  for (int i = 0; i < modelCount; ++i) models[static_cast<size_t>(i)] = &modelsParent->transform().GetChild(i).object();
}

void NewItemCanvas::Start() {
  if (OpenButton) openButtonImage = OpenButton->GetComponent<engine::Image>();
  reward_ = SubscribeRewardReceived(
      [this](const std::string&, const engine::AdReward&, const engine::AdInfo&, AdRewardType type) { OnReward(type); });
}

bool NewItemCanvas::LevelLoaded() const { return GameScript::Instance() != nullptr; }

float NewItemCanvas::Fill() const {
  const size_t i = static_cast<size_t>(currentItem);
  return i < spritesFill.size() && spritesFill[i] ? spritesFill[i]->fillAmount() : 0;
}

void NewItemCanvas::ShowPercent() {
  // A fill of 0.5 shows as 50 %; a fraction of a percent is cut off, not rounded.
  if (percentText) percentText->text = std::to_string(static_cast<int>(Fill() * 100)) + " %";
}

void NewItemCanvas::HideButtons() {
  SetShown(OkButton, false);
  SetShown(AddButton, false);
  SetShown(OpenButton, false);
  SetShown(OpenButtonFree, false);
}

void NewItemCanvas::ActiveSprite() {
  SetShown(modelsEffects, false);
  SetShown(modelsParent, false);
  SetShown(spritesParent, true);
}

void NewItemCanvas::ActiveModels() {
  SetShown(modelsEffects, true);
  SetShown(modelsParent, true);
  SetShown(spritesParent, false);
}

void NewItemCanvas::Show(int item, float amount, float waitTime, bool fromAd) {
  if (MainScript* main = MainScript::Instance()) main->ShowSettings(false);
  SetShown(AddNoThanks, false);
  SetShown(OpenNoThanks, false);
  // An item outside the record would index nothing; the game goes on to the hub.
  if (item < 0 || item >= SLS::Data().Items.Length()) {
    engine::log::Error("item collection: there is no item " + std::to_string(item));
    Close();
    return;
  }
  currentItem = item;
  currentAmount = amount;
  ShowPercent();
  if (percentText) percentText->object().SetActive(true);
  // After a level an item already full has nothing to gain, so the way goes straight to the hub.
  // In the hub the same item carries on, since this is how it gets opened.
  if (SLS::Data().Items[currentItem] >= 1 && LevelLoaded()) {
    Close();
    return;
  }
  HideButtons();
  SetShown(panel, true);
  for (size_t i = 0; i < sprites.size(); ++i)
    if (sprites[i]) sprites[i]->object().SetActive(static_cast<int>(i) == item);
  for (size_t i = 0; i < models.size(); ++i) SetShown(models[i], static_cast<int>(i) == item);
  ActiveSprite();
  {
    const auto change = SLS::Change();
    // Comes before FillAnim, which takes its goal from the record.
    AddPercent(currentAmount);
    SendUpgrade(Name(static_cast<Item>(currentItem)), static_cast<int>(SLS::Data().Items[currentItem] * 100),
                ChangeCondition::milestone);
  }
  StartRoutine(FillAnim(waitTime, fromAd));
}

void NewItemCanvas::AddPercent(float amount) {
  Data& data = SLS::Data();
  const float state = data.Items[currentItem];
  // Full or opened: an opened item (2) would otherwise fall back to merely collected.
  if (state >= 1) return;
  const auto change = SLS::Change();  // collected, and new in its grid
  // With 0.75 held, a gain of 0.5 makes 1.25 and is stored as exactly 1; the surplus is dropped,
  // and the item's type gets its new-item mark.
  if (state + amount >= 1) {
    data.Items.Set(currentItem, 1);
    MainScript* m = MainScript::Instance();
    if (m && currentItem < static_cast<int>(m->ItemTypes.size())) data.NewItemCheck.Set(m->ItemTypes[static_cast<size_t>(currentItem)], 1);
  } else {
    data.Items.Set(currentItem, state + amount);
  }
}

engine::Routine NewItemCanvas::FillAnim(float time, bool fromAd) {
  engine::Image* fill = static_cast<size_t>(currentItem) < spritesFill.size() ? spritesFill[static_cast<size_t>(currentItem)].Get() : nullptr;
  // The picture fills up to 1 at most, so an opened item (2) stops there.
  auto goal = [this] { return std::min(SLS::Data().Items[currentItem], 1.0f); };
  // Stops just short of the goal: at 0.49 with a goal of 0.5 and a frame of 0.02 seconds, 0.51 is
  // too far, and the line after the loop sets the final value.
  while (fill && fill->fillAmount() + engine::Time::deltaTime < goal()) {
    co_await engine::NextFrame();
    fill->SetFillAmount(fill->fillAmount() + engine::Time::deltaTime * speed);
    ShowPercent();
  }
  if (fill) fill->SetFillAmount(SLS::Data().Items[currentItem]);
  ShowPercent();
  co_await engine::WaitRealSeconds(time);
  // A wait of zero means the caller handles the buttons itself, as OpenItem does.
  if (time <= 0) co_return;
  HideButtons();
  engine::Ref<engine::SceneObject> pending;
  if (SLS::Data().Items[currentItem] >= 1) {
    // Items 0 and 1, and items filled by an advertisement, open without another one, so there is
    // nothing to decline.
    if (fromAd || currentItem < 2) {
      SetShown(OpenButtonFree, true);
      co_return;
    }
    SendAdOffer(AdRewardType::open_new_item);
    SetShown(OpenButton, true);
    pending = OpenNoThanks;
  } else {
    SendAdOffer(AdRewardType::add_percent_item);
    SetShown(AddButton, true);
    pending = AddNoThanks;
  }
  StartRoutine(ShowNoThanks(pending));
}

engine::Routine NewItemCanvas::ShowNoThanks(engine::Ref<engine::SceneObject> currentNoThanks) {
  co_await engine::WaitRealSeconds(noThanksWait);
  SetShown(currentNoThanks, true);
}

void NewItemCanvas::Add() { RequestRewarded(AdRewardType::add_percent_item); }

void NewItemCanvas::Open() { RequestRewarded(AdRewardType::open_new_item); }

void NewItemCanvas::RealOpen() {
  const auto change = SLS::Change();  // opened, and chosen where the hub opened it
  SLS::Data().Items.Set(currentItem, 2);
  ActiveModels();
  HideButtons();
  SetShown(OkButton, true);
  if (percentText) percentText->object().SetActive(false);
  if (!LevelLoaded()) {
    // Ends the subscription from OpenItem; otherwise the advertisement's closing would hide the
    // panel that now shows the opened model.
    closedInHub_ = {};
    if (ItemButton* button = GridButtons::CurrentButton.Get()) button->RealOpen();
  }
}

void NewItemCanvas::OnReward(AdRewardType type) {
  engine::log::Info(std::string(Name(type)));
  const std::string item(Name(static_cast<Item>(currentItem)));
  if (type == AdRewardType::add_percent_item) {
    HideButtons();
    // Adding 1 fills the item whatever it held.
    AddPercent(1);
    // Stops the earlier fill and a no-thanks button still waiting to appear, which would no longer
    // fit the new state.
    StopAllRoutines();
    // The item's value serves as the wait: 1 after filling, so the free open button comes a second
    // after the animation.
    StartRoutine(FillAnim(SLS::Data().Items[currentItem], true));
    SendUnlock(item, ChangeCondition::ad_watch);
  }
  if (type == AdRewardType::open_new_item) {
    RealOpen();
    SendUnlock(item, ChangeCondition::ad_watch);
  }
  // Each paid advertisement is followed by the offer of a money booster upgrade, but that
  // offer's own reward asks for no further one: the chain would never end.
  if (type != AdRewardType::upgrade_money_boost) RequestRewarded(AdRewardType::upgrade_money_boost);
}

void NewItemCanvas::Close() {
  SetShown(panel, false);
  if (LevelLoaded()) StartRoutine(WaitForLoadHub());
}

engine::Routine NewItemCanvas::WaitForLoadHub() {
  // Real time, so a paused game still leaves for the hub.
  co_await engine::WaitRealSeconds(0.2);
  LoadHub();
}

void NewItemCanvas::LoadHub() {
  MainScript* m = MainScript::Instance();
  if (!m) return;
  if (m->Buttons) m->Buttons->object().SetActive(false);
  if (m->EnergyBar) m->EnergyBar->HideEnergy();
  if (m->LevelLoader) m->LevelLoader->LoadHab(true, true);
  // Interstitials begin at level 3.
  if (SLS::Data().Level.Value() > 2)
    if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowInterstitial();
}

void NewItemCanvas::OpenItem(Item item) {
  if (!IsRewardedReady()) return;
  // Subscribed before the advertisement is requested: if it closes with the item still unopened,
  // CloseInHub takes the panel away.
  closedInHub_ = SubscribeRewardedClosed([this](const std::string&, const engine::AdInfo&) { CloseInHub(); });
  const auto change = SLS::Change();
  // An item whose button offers opening is full already, so the gain of 1 changes nothing; the
  // zero wait keeps FillAnim from showing buttons.
  Show(static_cast<int>(item), 1, 0, true);
  // Items 0 and 1 open at once; for the others OnReward calls RealOpen when the reward arrives.
  if (currentItem > 1) {
    Open();
    return;
  }
  RealOpen();
  SendUnlock(Name(item), ChangeCondition::milestone);
}

void NewItemCanvas::CloseInHub() {
  Close();
  closedInHub_ = {};
}

}  // namespace pursuit
