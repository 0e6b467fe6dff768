#include "engine/platform/local_publisher.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"

namespace engine {
namespace {

constexpr float kDt = 1 / 40.f;
constexpr int kPurpose = 24;

class LocalPublisherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetStderr(false);
    // A game scene first, so the publisher's overlay is not the active one.
    engine.CreateScene("Main", 0);
  }
  void TearDown() override {
    publisher.reset();
    log::SetStderr(true);
  }

  LocalPublisher& Make(AdMode mode, double adSeconds = 3) {
    publisher = std::make_unique<LocalPublisher>(engine, &scenes, store.get(), LocalPublisher::Options{mode, adSeconds});
    subs.push_back(publisher->rewardReceived.Add([this](const std::string& unit, const AdReward& reward,
                                                        const AdInfo& info, int purpose) {
      events.push_back("reward " + std::to_string(purpose) + " " + unit + " " + reward.type + " " +
                       std::to_string(reward.amount) + " " + info.placement);
      frames.push_back(Time::frameCount);
    }));
    subs.push_back(publisher->rewardedClosed.Add([this](const std::string& unit, const AdInfo&) {
      events.push_back("closed " + unit);
      frames.push_back(Time::frameCount);
    }));
    return *publisher;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  void Click(glm::vec2 at) {
    pointer.Press(at);
    pointer.Release(at);
    Frames(1);
  }
  glm::vec2 CloseControl() const {
    return publisher->CloseButton()->GetComponent<RectTransform>()->ScreenRect().center();
  }
  std::string CloseLabel() const {
    return publisher->CloseButton()->object().GetComponentInChildren<Text>()->text;
  }

  log::MemorySink logs;
  Engine engine;
  SceneManager scenes{engine};
  Pointer pointer{engine};
  UiEvents ui{engine, pointer};
  std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
  std::unique_ptr<LocalPublisher> publisher;
  std::vector<Subscription> subs;
  std::vector<std::string> events;
  std::vector<int64_t> frames;  // the frame each event was raised in
};

const std::string kPaid = "reward 24 local-rewarded reward 1 panzer";
const std::string kClosed = "closed local-rewarded";

TEST_F(LocalPublisherTest, InstantPaysAtTheNextFrameRewardFirstNeverInsideTheRequest) {
  LocalPublisher& p = Make(AdMode::Instant);
  Frames(2);
  EXPECT_TRUE(p.IsRewardedReady());
  p.ShowRewarded(kPurpose, "panzer");
  p.ShowRewarded(7, "");
  EXPECT_TRUE(events.empty()) << "nothing inside the request";
  EXPECT_EQ(p.Panel(), nullptr) << "no panel in instant mode";
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{kPaid, kClosed, "reward 7 local-rewarded reward 1 7", kClosed}));
  EXPECT_EQ(frames, std::vector<int64_t>(4, 3)) << "all inside the next frame";
  Frames(3);
  EXPECT_EQ(events.size(), 4u) << "each once";
}

TEST_F(LocalPublisherTest, ARequestFromAHandlerWaitsForTheNextFrame) {
  LocalPublisher& p = Make(AdMode::Instant);
  int rewards = 0;
  subs.push_back(p.rewardReceived.Add([&](const std::string&, const AdReward&, const AdInfo&, int) {
    if (++rewards < 3) p.ShowRewarded(kPurpose, "panzer");
  }));
  p.ShowRewarded(kPurpose, "panzer");
  Frames(1);
  EXPECT_EQ(rewards, 1);
  Frames(1);
  EXPECT_EQ(rewards, 2);
  Frames(5);
  EXPECT_EQ(rewards, 3);
}

TEST_F(LocalPublisherTest, PanelCountsDownRealTimeThenClosingPaysAndCloses) {
  LocalPublisher& p = Make(AdMode::Ready);
  Frames(1);
  Time::timeScale = 0;  // the game froze itself; the advertisement still runs
  p.ShowRewarded(kPurpose, "panzer");
  ASSERT_TRUE(p.IsShowing());
  EXPECT_FALSE(p.IsRewardedReady()) << "one at a time";
  Canvas* canvas = p.Panel()->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, LocalPublisher::PanelSortingOrder);
  bool titled = false;
  for (Text* t : p.Panel()->GetComponentsInChildren<Text>()) titled = titled || t->text == "ADVERTISEMENT";
  EXPECT_TRUE(titled);

  Frames(119);  // 2.975 s
  EXPECT_FALSE(p.CountdownOver());
  EXPECT_EQ(CloseLabel(), "SKIP");
  EXPECT_NEAR(p.SecondsLeft(), 0.025, 1e-4);
  Frames(1);  // 3 s
  EXPECT_TRUE(p.CountdownOver());
  EXPECT_EQ(CloseLabel(), "CLOSE");
  EXPECT_TRUE(events.empty());

  Click(CloseControl());
  EXPECT_FALSE(p.IsShowing());
  EXPECT_FALSE(p.Panel()->activeSelf());
  EXPECT_TRUE(events.empty()) << "not inside the click";
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{kPaid, kClosed}));
  EXPECT_EQ(Time::timeScale, 0) << "the time scale is the game's";
  EXPECT_TRUE(p.IsRewardedReady());
}

TEST_F(LocalPublisherTest, ClosingEarlyGivesNoReward) {
  LocalPublisher& p = Make(AdMode::Ready, 3);
  p.ShowRewarded(kPurpose, "panzer");
  Frames(60);
  Click(CloseControl());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{kClosed}));
  EXPECT_FALSE(p.IsShowing());

  // The panel is reused, and its countdown starts afresh.
  p.ShowRewarded(kPurpose, "panzer");
  EXPECT_TRUE(p.Panel()->activeSelf());
  EXPECT_FALSE(p.CountdownOver());
  Frames(120);
  p.Close();
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{kClosed, kPaid, kClosed}));
}

TEST_F(LocalPublisherTest, ThePanelBlocksTheGameBeneath) {
  SceneObject& canvas = engine.CreateObject("GameCanvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>().sortingOrder = 100;
  SceneObject& game = engine.CreateObject("FullScreenButton", &canvas.transform());
  auto& r = game.AddComponent<RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  game.AddComponent<Image>();
  int clicks = 0;
  game.AddComponent<Button>().onClick.AddPersistent([&] { ++clicks; });
  const glm::vec2 middle{540, 960};

  LocalPublisher& p = Make(AdMode::Ready);
  Click(middle);
  ASSERT_EQ(clicks, 1) << "the button works";
  p.ShowRewarded(kPurpose, "panzer");
  Click(middle);
  Click(CloseControl() - glm::vec2(0, 200));
  EXPECT_EQ(clicks, 1) << "blocked while the panel shows";
  EXPECT_TRUE(p.IsShowing());
  Click(CloseControl());
  EXPECT_FALSE(p.IsShowing());
  Click(middle);
  EXPECT_EQ(clicks, 2) << "free again";
}

TEST_F(LocalPublisherTest, TheInterstitialIsThePanelWithoutEvents) {
  LocalPublisher& p = Make(AdMode::Ready, 1);
  p.ShowInterstitial();
  ASSERT_TRUE(p.IsShowing());
  p.ShowRewarded(kPurpose, "panzer");  // ignored: one advertisement at a time
  Frames(40);
  Click(CloseControl());
  Frames(2);
  EXPECT_FALSE(p.IsShowing());
  EXPECT_TRUE(events.empty());
}

TEST_F(LocalPublisherTest, NeverModeFillsNothing) {
  LocalPublisher& p = Make(AdMode::Never);
  Frames(1);
  EXPECT_FALSE(p.IsRewardedReady());
  p.ShowRewarded(kPurpose, "panzer");
  p.ShowInterstitial();
  p.ShowBanner();
  Frames(200);
  EXPECT_FALSE(p.IsShowing());
  EXPECT_FALSE(p.BannerShown());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(logs.Contains("no rewarded advertisement ready for panzer"));
}

TEST_F(LocalPublisherTest, SlowModeIsNotReadyForTenRealSecondsAfterEachLevelLoads) {
  scenes.Register(1, "Level1", [](Scene&) {});
  scenes.Register(2, "Hab", [](Scene&) {});
  LocalPublisher& p = Make(AdMode::Slow);
  Frames(1);
  EXPECT_TRUE(p.IsRewardedReady()) << "no level has loaded yet";

  scenes.LoadScene(1, LoadSceneMode::Additive);
  Frames(1);
  Time::timeScale = 0;  // real time counts
  EXPECT_FALSE(p.IsRewardedReady());
  p.ShowRewarded(kPurpose, "panzer");
  EXPECT_FALSE(p.IsShowing());
  scenes.LoadScene(2, LoadSceneMode::Additive);  // the hub does not restart the wait
  Frames(399);
  EXPECT_FALSE(p.IsRewardedReady());
  Frames(1);
  EXPECT_TRUE(p.IsRewardedReady());

  scenes.UnloadScene(1);
  scenes.LoadScene(1, LoadSceneMode::Additive);
  Frames(1);
  EXPECT_FALSE(p.IsRewardedReady()) << "each level load starts it again";
}

TEST_F(LocalPublisherTest, TheBannerIsAStripAtTheBottomShownOnce) {
  LocalPublisher& p = Make(AdMode::Ready);
  p.ShowBanner();
  p.ShowBanner();
  ASSERT_TRUE(p.BannerShown());
  std::vector<Canvas*> banners;
  for (Canvas* c : engine.FindObjectsOfType<Canvas>())
    if (c->object().name == "Banner") banners.push_back(c);
  ASSERT_EQ(banners.size(), 1u);
  SceneObject* hit = ui.Raycast({540, 20});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GetComponentInParent<Canvas>(), banners[0]);
  EXPECT_EQ(ui.Raycast({540, 400}), nullptr) << "only the strip";
}

TEST_F(LocalPublisherTest, APanelWhoseSceneGoesClosesWithoutReward) {
  LocalPublisher& p = Make(AdMode::Ready, 0);
  p.ShowRewarded(kPurpose, "panzer");
  engine.UnloadScene(p.Panel()->scene());
  Frames(2);
  EXPECT_FALSE(p.IsShowing());
  EXPECT_EQ(events, (std::vector<std::string>{kClosed}));
  p.ShowRewarded(kPurpose, "panzer");
  ASSERT_TRUE(p.IsShowing()) << "a new overlay is built";
  EXPECT_TRUE(p.Panel()->scene().isLoaded());
}

TEST_F(LocalPublisherTest, ReportsLandInTheTableInOrderAndInTheLog) {
  LocalPublisher& p = Make(AdMode::Instant);
  p.ReportLevelStart("1", true, "", "race");
  p.ReportLevelFinished("5", "manual_restart", "", "", "race");
  p.ReportAdOffer("panzer");
  p.ReportConsumable("Money");
  p.ReportUpgrade("MoneyBoost", 3, "buy");
  p.ReportUnlock("Cop_1", "ad_watch");
  p.ReportConsumable("quote \" and \\ and \xff");  // escaped, and a bad byte does not throw

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"level_start", R"(["1",true,"","race"])"},
      {"level_finished", R"(["5","manual_restart","","","race"])"},
      {"ad_offer", R"(["panzer"])"},
      {"consumable", R"(["Money"])"},
      {"upgrade", R"(["MoneyBoost",3,"buy"])"},
      {"unlock", R"(["Cop_1","ad_watch"])"},
      {"consumable", "[\"quote \\\" and \\\\ and \xef\xbf\xbd\"]"},
  };
  std::vector<StoredReport> rows = ReadReports(*store);
  ASSERT_EQ(rows.size(), expected.size());
  const std::regex utc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].kind, expected[i].first) << i;
    EXPECT_EQ(rows[i].args, expected[i].second) << i;
    EXPECT_TRUE(std::regex_match(rows[i].time, utc)) << rows[i].time;
    EXPECT_TRUE(logs.Contains("report " + expected[i].first + " " + expected[i].second)) << i;
  }
  EXPECT_LE(rows.front().time, rows.back().time);
}

TEST_F(LocalPublisherTest, AReportThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
  LocalPublisher& p = Make(AdMode::Instant);
  ASSERT_EQ(sqlite3_exec(store->Handle(), "DROP TABLE reports", nullptr, nullptr, nullptr), SQLITE_OK);
  p.ReportAdOffer("panzer");
  EXPECT_TRUE(logs.Contains("cannot save the report ad_offer"));
  EXPECT_TRUE(logs.Contains("report ad_offer [\"panzer\"]"));
  EXPECT_TRUE(ReadReports(*store).empty());
  EXPECT_TRUE(logs.Contains("cannot read the reports"));

  LocalPublisher noStore(engine, nullptr, nullptr, {});
  noStore.ReportConsumable("Money");
  EXPECT_TRUE(logs.Contains("report consumable [\"Money\"]"));
}

TEST(AdModeTest, NamesReadBack) {
  for (AdMode m : {AdMode::Ready, AdMode::Never, AdMode::Slow, AdMode::Instant}) EXPECT_EQ(ParseAdMode(Name(m)), m);
  EXPECT_EQ(ParseAdMode("sometimes"), std::nullopt);
  EXPECT_EQ(ParseAdMode(""), std::nullopt);
}

}  // namespace
}  // namespace engine
