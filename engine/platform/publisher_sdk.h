#pragma once
// The publisher's advertising and analytics SDK, as the game sees it. The engine knows no
// game enumerations: a rewarded request carries the game's purpose as a plain int, which the
// reward hands back unchanged, and reports take the game's names as text.
//
// Events are raised on the main thread inside a frame, never from inside the call that
// caused them: an implementation queues them and delivers them at a fixed point of the frame.
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace engine {

struct AdReward {
  std::string type;
  int amount = 0;
};

struct AdInfo {
  std::string adUnitId;
  std::string network;
  std::string placement;
  double revenue = 0;  // in the publisher's currency
};

class PublisherSdk {
 public:
  PublisherSdk();
  virtual ~PublisherSdk();
  PublisherSdk(const PublisherSdk&) = delete;
  PublisherSdk& operator=(const PublisherSdk&) = delete;

  // The publisher of this process (the newest live one), or null.
  static PublisherSdk* Current();

  virtual void ShowInterstitial() = 0;
  // purposeName is for the publisher's own log only; the reward carries purpose.
  virtual void ShowRewarded(int purpose, std::string_view purposeName) = 0;
  virtual void ShowBanner() = 0;
  virtual bool IsRewardedReady() const = 0;

  // Analytics. Results and conditions come as the game's values (a manual restart 2, an ad watch 2).
  virtual void ReportLevelStart(std::string_view levelId, bool measuring, std::string_view skin,
                                std::string_view gameType) = 0;
  virtual void ReportLevelFinished(std::string_view levelId, int result, std::string_view reason,
                                   std::string_view enemy, std::string_view gameType) = 0;
  virtual void ReportAdOffer(std::string_view purpose) = 0;
  virtual void ReportConsumable(std::string_view consumableId) = 0;
  virtual void ReportUpgrade(std::string_view contentId, int level, int condition) = 0;
  virtual void ReportUnlock(std::string_view contentId, int condition) = 0;

  // A rewarded advertisement paid out: ad unit id, reward, ad information, the request's purpose.
  Event<const std::string&, const AdReward&, const AdInfo&, int> rewardReceived;
  // A rewarded advertisement closed, paid or not; after rewardReceived when it paid.
  Event<const std::string&, const AdInfo&> rewardedClosed;
};

}  // namespace engine
