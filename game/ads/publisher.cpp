/*
 * Passes reports and advertisement calls to the publisher SDK, turning the game's enumerations
 * into the numbers or names it takes. The subscribe functions work the other way, attaching game
 * handlers to the SDK's events. The SDK is looked up anew on every call and not kept.
 */
#include "game/ads/publisher.h"

#include "game/record/data.h"

namespace pursuit {
namespace {
engine::PublisherSdk* Sdk() { return engine::PublisherSdk::Current(); }
}  // namespace

void SendLevelStart(std::string_view levelId, bool measuring, std::string_view skin, std::string_view gameType) {
  if (auto* sdk = Sdk()) sdk->ReportLevelStart(levelId, measuring, skin, gameType);
}

void SendLevelFinished(std::string_view levelId, LevelResult result, std::string_view reason, std::string_view enemy,
                       std::string_view gameType) {
  // The number itself goes out, 2 for manual_restart, so reordering LevelResult would change the
  // meaning of reports.
  if (auto* sdk = Sdk()) sdk->ReportLevelFinished(levelId, static_cast<int>(result), reason, enemy, gameType);
}

void SendAdOffer(AdRewardType type) {
  if (auto* sdk = Sdk()) sdk->ReportAdOffer(Name(type));
}

void SendConsumable(std::string_view consumableId) {
  if (auto* sdk = Sdk()) sdk->ReportConsumable(consumableId);
}

void SendUpgrade(std::string_view contentId, int level, ChangeCondition condition) {
  if (auto* sdk = Sdk()) sdk->ReportUpgrade(contentId, level, static_cast<int>(condition));
}

void SendUnlock(std::string_view contentId, ChangeCondition condition) {
  if (auto* sdk = Sdk()) sdk->ReportUnlock(contentId, static_cast<int>(condition));
}

bool IsRewardedReady() {
  auto* sdk = Sdk();
  return sdk && sdk->IsRewardedReady();
}

void ShowBanner() {
  if (auto* sdk = Sdk()) sdk->ShowBanner();
}

engine::Subscription SubscribeRewardReceived(RewardHandler handler) {
  auto* sdk = Sdk();
  // Without an SDK at this moment the handler is dropped; it is not attached if one appears later.
  if (!sdk) return {};
  return sdk->rewardReceived.Add(
      [handler = std::move(handler)](const std::string& unit, const engine::AdReward& reward,
                                     const engine::AdInfo& info, int purpose) {
        // What a reward pays is one change of the game, whatever it writes.
        const auto change = SLS::Change();
        // The cast does not check the range, so a handler can receive a value that AdRewardType
        // does not list.
        handler(unit, reward, info, static_cast<AdRewardType>(purpose));
      });
}

engine::Subscription SubscribeRewardedClosed(RewardedClosedHandler handler) {
  auto* sdk = Sdk();
  if (!sdk) return {};
  // Unlike a reward, this handler runs without a change held open around it.
  return sdk->rewardedClosed.Add(std::move(handler));
}

}  // namespace pursuit
