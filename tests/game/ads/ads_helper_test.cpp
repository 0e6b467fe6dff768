/*
 * Drives AdsHelper against two kinds of publisher: one that only records the requests it gets, and
 * engine::LocalPublisher, which answers them with reward and close events. Requests are checked as
 * strings, while rewards come back through subscriptions held by components. The fixture owns the
 * engine, a log sink and a hand-set clock, so waiting is simulated by assigning now. Where a test
 * needs a publisher, it creates one before the helper, and no call passes one to the other.
 */
#include "game/ads/ads_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/local_publisher.h"
#include "engine/platform/publisher_sdk.h"
#include "game/ads/ad_types.h"
#include "game/ads/publisher.h"

namespace pursuit {
namespace {

using namespace std::chrono_literals;
using LocalTime = AdsHelper::LocalTime;

// Writes down what the game asks of the publisher.
class RecordingPublisher final : public engine::PublisherSdk {
 public:
  // Requests are appended in call order with their arguments written out, so comparing the whole
  // list also catches a wrong order or an extra request.
  std::vector<std::string> calls;

  void ShowInterstitial() override { calls.push_back("interstitial"); }
  void ShowRewarded(int purpose, std::string_view name) override {
    calls.push_back("rewarded " + std::to_string(purpose) + " " + std::string(name));
  }
  void ShowBanner() override { calls.push_back("banner"); }
  bool IsRewardedReady() const override { return true; }
  void ReportLevelStart(std::string_view, bool, std::string_view, std::string_view) override {}
  void ReportLevelFinished(std::string_view, int, std::string_view, std::string_view,
                           std::string_view) override {}
  void ReportAdOffer(std::string_view) override {}
  void ReportConsumable(std::string_view) override {}
  void ReportUpgrade(std::string_view id, int level, int condition) override {
    calls.push_back("upgrade " + std::string(id) + " " + std::to_string(level) + " " + std::to_string(condition));
  }
  void ReportUnlock(std::string_view id, int condition) override {
    calls.push_back("unlock " + std::string(id) + " " + std::to_string(condition));
  }
};

class AdsHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::SetStderr(false); }
  void TearDown() override { engine::log::SetStderr(true); }

  // The component wakes inside AddComponent(), before its clock is replaced, so only what runs
  // later sees now. The lambda reads now at each call: changing it moves time for every helper
  // made here.
  AdsHelper& MakeHelper(const char* name = "AdsHelper") {
    AdsHelper& h = e.CreateObject(name).AddComponent<AdsHelper>();
    h.clock = [this] { return now; };
    return h;
  }

  // Declared before the engine so that it is destroyed after it and can still take lines logged
  // while the engine shuts down.
  engine::log::MemorySink logs;
  engine::Engine e;
  LocalTime now = LocalTime(std::chrono::sys_days(std::chrono::year(2024) / 5 / 1).time_since_epoch());
};

TEST_F(AdsHelperTest, SetUpOnWakeAndTheFirstOneWins) {
  AdsHelper& first = MakeHelper();
  AdsHelper& second = MakeHelper("Another");
  EXPECT_EQ(AdsHelper::Instance(), &first);
  EXPECT_TRUE(first.Initialized);
  EXPECT_TRUE(second.Initialized);
  EXPECT_EQ(first.interstitialTimer, LocalTime::min());
  EXPECT_EQ(first.interstitialInterval, 40);

  // The frame lets the destruction take effect. The second helper is still alive but is not
  // promoted: Instance() stays null until another one wakes.
  e.Destroy(first.object());
  e.Frame(0.025f);
  EXPECT_EQ(AdsHelper::Instance(), nullptr) << "a destroyed instance is gone, not dangling";
  AdsHelper& third = MakeHelper("Third");
  EXPECT_EQ(AdsHelper::Instance(), &third);
}

TEST_F(AdsHelperTest, InterstitialThrottle) {
  RecordingPublisher sdk;
  AdsHelper& ads = MakeHelper();
  auto interstitials = [&] { return std::count(sdk.calls.begin(), sdk.calls.end(), "interstitial"); };

  // The timer still holds LocalTime::min() here, which has to count as a wait that is already
  // over.
  ads.ShowInterstitial();
  EXPECT_EQ(interstitials(), 1) << "the first of a run is never held back";

  // Each step: seconds since the start, the request, and the interstitials sent so far.
  struct Step {
    int at;
    bool rewarded;
    long shown;
  } steps[] = {
      {1, false, 1},    // 1 s after the last interstitial
      {39, false, 1},   // 39 s
      {40, false, 2},   // 40 s
      {50, true, 2},    // a rewarded advertisement restarts the wait
      {89, false, 2},   // 39 s after it
      {90, false, 3},   // 40 s after it
      {129, false, 3},  // 39 s after that interstitial
  };
  // Offsets count from the first interstitial, as now hasn't moved since. The wait is over at
  // exactly 40 s: 39 is refused and 40 passes. The refusal at 39 must not restart the wait, or 40
  // would be refused too.
  LocalTime start = now;
  for (const Step& s : steps) {
    now = start + std::chrono::seconds(s.at);
    if (s.rewarded) ads.ShowRewarded(AdRewardType::panzer);
    else ads.ShowInterstitial();
    EXPECT_EQ(interstitials(), s.shown) << "at " << s.at << " s";
  }
  EXPECT_EQ(std::count(sdk.calls.begin(), sdk.calls.end(), "rewarded 24 panzer"), 1);
}

TEST_F(AdsHelperTest, RewardedIsAlwaysRequestedEvenRightAfterAnother) {
  RecordingPublisher sdk;
  AdsHelper& ads = MakeHelper();
  // Both requests fall on the same instant of now, so a throttle like the interstitial one would
  // drop the second.
  ads.ShowRewarded(AdRewardType::full_energy);
  ads.ShowRewarded(AdRewardType::open_new_item);
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"rewarded 22 full_energy", "rewarded 26 open_new_item"}));
}

TEST_F(AdsHelperTest, UnlockAndUpdateUpgradeReportAndLogAtErrorLevel) {
  RecordingPublisher sdk;
  AdsHelper& ads = MakeHelper();
  ads.Unlock("Cop_2", ChangeCondition::ad_watch);
  ads.UpdateUpgrade("MoneyBoost", 4, ChangeCondition::buy);
  // The trailing numbers are the ChangeCondition values, 2 for ad_watch and 1 for buy, while the
  // log lines carry their names.
  EXPECT_EQ(sdk.calls, (std::vector<std::string>{"unlock Cop_2 2", "upgrade MoneyBoost 4 1"}));
  EXPECT_EQ(logs.Count("Cop_2 ad_watch"), 1u);
  EXPECT_EQ(logs.Count("MoneyBoost 4 buy"), 1u);
}

TEST(AdTypes, Names) {
  const std::pair<AdRewardType, std::string_view> rewards[] = {
      {AdRewardType::revive, "revive"},
      {AdRewardType::upgrade_income, "upgrade_income"},
      {AdRewardType::upgrade_money_boost, "upgrade_money_boost"},
      {AdRewardType::updute_shoot, "updute_shoot"},
      {AdRewardType::coinX3, "coinX3"},
      {AdRewardType::panzer, "panzer"},
      {AdRewardType::open_new_item_from_hub, "open_new_item_from_hub"},
  };
  for (auto [type, name] : rewards) EXPECT_EQ(Name(type), name);
  // Ties the count to the last enumerator, so the cast of AdRewardTypeCount below is the first
  // value past the end. Values outside the range on either side give an empty name.
  EXPECT_EQ(static_cast<int>(AdRewardType::open_new_item_from_hub), AdRewardTypeCount - 1);
  EXPECT_EQ(Name(static_cast<AdRewardType>(AdRewardTypeCount)), "");
  EXPECT_EQ(Name(static_cast<AdRewardType>(-1)), "");
  EXPECT_EQ(Name(LevelResult::win), "win");
  EXPECT_EQ(Name(LevelResult::lose), "lose");
  EXPECT_EQ(Name(LevelResult::manual_restart), "manual_restart");
  EXPECT_EQ(Name(ChangeCondition::milestone), "milestone");
  EXPECT_EQ(Name(ChangeCondition::buy), "buy");
  EXPECT_EQ(Name(ChangeCondition::ad_watch), "ad_watch");
}

// A component that owns one purpose, as the game's reward handlers do.
struct PurposeOwner : engine::Component {
  explicit PurposeOwner(AdRewardType own) : own(own) {}
  AdRewardType own;
  std::vector<AdRewardType> seen;
  int acted = 0;
  int closed = 0;
  // The lambdas capture this, so the subscriptions must not outlive the component; as members they
  // end with it.
  engine::Subscription onReward, onClosed;

  void Start() override {
    onReward = SubscribeRewardReceived([this](const std::string&, const engine::AdReward&, const engine::AdInfo&,
                                              AdRewardType type) {
      // The reward is noted before its purpose is compared, which lets a test tell a reward that
      // was ignored from one that never arrived.
      seen.push_back(type);
      if (type == own) ++acted;
    });
    onClosed = SubscribeRewardedClosed([this](const std::string&, const engine::AdInfo&) { ++closed; });
  }
};

TEST_F(AdsHelperTest, ARewardReachesEverySubscriberAndOnlyItsOwnerActs) {
  engine::LocalPublisher sdk(e, nullptr, {engine::AdMode::Instant, 0});
  AdsHelper& ads = MakeHelper();
  PurposeOwner& tank = e.CreateObject("Buttons").AddComponent<PurposeOwner>(AdRewardType::panzer);
  PurposeOwner& energy = e.CreateObject("EnergyBar").AddComponent<PurposeOwner>(AdRewardType::full_energy);
  e.Frame(0.025f);  // they start and subscribe

  ads.ShowRewarded(AdRewardType::panzer);
  e.Frame(0.025f);
  // The events are in after one more frame. A single entry in seen and a single close for each
  // owner also rule out a double delivery.
  for (PurposeOwner* p : {&tank, &energy}) {
    EXPECT_EQ(p->seen, std::vector<AdRewardType>{AdRewardType::panzer});
    EXPECT_EQ(p->closed, 1);
  }
  EXPECT_EQ(tank.acted, 1);
  EXPECT_EQ(energy.acted, 0);

  e.Destroy(tank.object());  // gone before the next reward: unsubscribed with it
  e.Frame(0.025f);
  ads.ShowRewarded(AdRewardType::full_energy);
  e.Frame(0.025f);
  EXPECT_EQ(energy.acted, 1);
  EXPECT_EQ(energy.seen.size(), 2u);
}

}  // namespace
}  // namespace pursuit
