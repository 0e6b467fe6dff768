#pragma once
// The game's typed way to the publisher SDK: reports and the rewarded events with the game's
// own enumerations. Each does nothing when no publisher exists (a test without a host).
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/platform/publisher_sdk.h"
#include "game/ads/ad_types.h"

namespace pursuit {

// Measuring: whether the publisher measures the frame rate during the level.
void SendLevelStart(std::string_view levelId, bool measuring, std::string_view skin, std::string_view gameType);
void SendLevelFinished(std::string_view levelId, LevelResult result, std::string_view reason, std::string_view enemy,
                       std::string_view gameType);
void SendAdOffer(AdRewardType type);
void SendConsumable(std::string_view consumableId);
void SendUpgrade(std::string_view contentId, int level, ChangeCondition condition);
void SendUnlock(std::string_view contentId, ChangeCondition condition);

bool IsRewardedReady();  // false without a publisher
void ShowBanner();

using RewardHandler = std::function<void(const std::string& adUnitId, const engine::AdReward& reward,
                                         const engine::AdInfo& info, AdRewardType type)>;
using RewardedClosedHandler = std::function<void(const std::string& adUnitId, const engine::AdInfo& info)>;
// Keep the subscription as a member: it unsubscribes when its holder goes. Every subscriber
// gets every reward and acts on its own purposes only.
[[nodiscard]] engine::Subscription SubscribeRewardReceived(RewardHandler handler);
[[nodiscard]] engine::Subscription SubscribeRewardedClosed(RewardedClosedHandler handler);

}  // namespace pursuit
