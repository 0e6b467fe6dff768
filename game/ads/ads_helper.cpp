/*
 * Passes advertisement requests to the publisher SDK and keeps the time of the last one. An
 * interstitial request goes through only when enough time has passed since that stamp; a rewarded
 * one always goes through and renews it. Unlocks and upgrades take another path: they are reported
 * through the publisher functions and then logged.
 */
#include "game/ads/ads_helper.h"

#include <ctime>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/publisher_sdk.h"
#include "game/ads/publisher.h"

namespace pursuit {
namespace {

// In floating seconds: from the smallest date the integer difference would overflow.
double SecondsBetween(AdsHelper::LocalTime from, AdsHelper::LocalTime to) {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(to.time_since_epoch()).count() -
         std::chrono::duration_cast<Seconds>(from.time_since_epoch()).count();
}

}  // namespace

AdsHelper* AdsHelper::Instance() { return instance.Get(); }

AdsHelper::LocalTime AdsHelper::SystemLocalTime() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_gmtoff is the zone's offset from UTC in seconds, daylight saving included: at UTC+2 it adds
  // 7200.
  return LocalTime(now.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff));
}

void AdsHelper::Awake() {
  if (!instance) instance = this;
  // A repeated Awake must not reset the timer, or the next interstitial would skip its wait.
  if (Initialized) return;
  Initialized = true;
  interstitialTimer = LocalTime::min();
}

void AdsHelper::ShowInterstitial() {
  LocalTime now = clock();
  // With the interval at 40, a request 39 seconds after the stamp is dropped, not queued; at 40 it
  // passes.
  if (SecondsBetween(interstitialTimer, now) < interstitialInterval) return;
  // The stamp is set before the SDK lookup, so the wait restarts even without a publisher.
  interstitialTimer = now;
  if (auto* sdk = engine::PublisherSdk::Current()) sdk->ShowInterstitial();
}

void AdsHelper::ShowRewarded(AdRewardType type) {
  // A rewarded advertisement holds back the next interstitial as well.
  interstitialTimer = clock();
  if (auto* sdk = engine::PublisherSdk::Current()) sdk->ShowRewarded(static_cast<int>(type), Name(type));
}

void AdsHelper::Unlock(std::string_view id, ChangeCondition condition) {
  SendUnlock(id, condition);
  engine::log::Error(std::string(id) + " " + std::string(Name(condition)));
}

void AdsHelper::UpdateUpgrade(std::string_view id, int level, ChangeCondition condition) {
  SendUpgrade(id, level, condition);
  engine::log::Error(std::string(id) + " " + std::to_string(level) + " " + std::string(Name(condition)));
}

}  // namespace pursuit
