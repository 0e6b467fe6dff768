#pragma once
// The game's one way to ask for advertisements. It holds back interstitials that would come
// too soon after the last advertisement of either kind.
#include <chrono>
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ads/ad_types.h"

namespace pursuit {

class AdsHelper : public engine::Component {
 public:
  using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

  static AdsHelper* Instance();

  float interstitialInterval = 40;  // seconds from the last advertisement request
  // When the last advertisement was requested; the smallest date, so the first of a run
  // is never held back.
  LocalTime interstitialTimer = LocalTime::min();
  bool Initialized = false;
  // The current local time; tests set their own clock.
  std::function<LocalTime()> clock = SystemLocalTime;

  void Awake() override;

  void ShowInterstitial();
  // No readiness check: an advertisement that is not ready is the publisher's concern.
  void ShowRewarded(AdRewardType type);
  void Unlock(std::string_view id, ChangeCondition condition);
  void UpdateUpgrade(std::string_view id, int level, ChangeCondition condition);

  static LocalTime SystemLocalTime();

 private:
  static inline engine::Ref<AdsHelper> instance;
};

}  // namespace pursuit
