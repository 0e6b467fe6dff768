#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "tests/support/game_fixture.h"

namespace pursuit {
namespace {

// The analytics the scene flow sends: level start, manual restart and the two ad offers.
class LevelReportsTest : public testing::GameFixture {
 protected:
  LevelLoader& loader() { return *MainScript::Instance()->LevelLoader; }
  bool In(const std::string& scene) { return host->PlayScene() == scene; }
  // The hub's booster buttons offer their upgrades while money is short; those are not
  // the levels' reports.
  static bool FromTheHub(const engine::StoredReport& r) {
    return r.kind == "ad_offer" && r.args.find("_boost") != std::string::npos;
  }
  // "kind args" of every report of the levels so far.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const engine::StoredReport& r : reports())
      if (!FromTheHub(r)) out.push_back(r.kind + " " + r.args);
    return out;
  }
  size_t Count(const std::string& kind) {
    size_t n = 0;
    for (const engine::StoredReport& r : reports()) n += r.kind == kind && !FromTheHub(r);
    return n;
  }
  void EnterHub() {
    record().TutorDone.SetValue(1);
    Start();
    ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 10));
  }
  void Enter(int level) {
    loader().LoadLevel(level);
    ASSERT_TRUE(FramesUntil([&] { return In(content::LevelSceneName(level)); }, 10));
  }
};

TEST_F(LevelReportsTest, ALevelStartIsReportedAtOnceAndTheTwoOffersTwoSecondsLater) {
  Start();
  ASSERT_TRUE(FramesUntil([&] { return In("Level1"); }, 10));
  EXPECT_EQ(Sent(), std::vector<std::string>{R"(level_start ["1",true,"","race"])"});
  Frames(79);  // 1.975 s of game time
  EXPECT_EQ(Count("ad_offer"), 0u);
  Frames(1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{R"(level_start ["1",true,"","race"])", R"(ad_offer ["panzer"])",
                                              R"(ad_offer ["full_energy"])"}));
  Frames(200);
  EXPECT_EQ(Count("ad_offer"), 2u) << "once per load";
}

TEST_F(LevelReportsTest, ManualRestartInLevelFiveSendsOneLevelFinished) {
  EnterHub();
  Enter(5);
  loader().LoadLevel(LevelLoader::ManualRestart);
  ASSERT_TRUE(FramesUntil([&] { return In("Level5"); }, 10));
  EXPECT_EQ(Sent(), (std::vector<std::string>{R"(level_start ["5",true,"","race"])",
                                              R"(level_finished ["5",2,"","","race"])",
                                              R"(level_start ["5",true,"","race"])"}));
}

TEST_F(LevelReportsTest, OnlyAManualRestartReportsAFinishedLevel) {
  EnterHub();
  loader().LoadLevel(LevelLoader::ManualRestart);  // nothing loaded: ignored, nothing sent
  Enter(2);
  loader().LoadLevel(-1);
  Frames(1);  // the reload of level 2 completes
  Enter(3);
  loader().LoadHab(false, true);
  ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 10));
  EXPECT_EQ(Count("level_finished"), 0u);
}

TEST_F(LevelReportsTest, LeavingALevelWithinTwoSecondsDropsItsOffers) {
  struct Case {
    const char* how;
    void (*leave)(LevelLoader&);
    size_t offers;  // after 3 more seconds: only those of a level loaded since
  } cases[] = {
      {"to the hub", [](LevelLoader& l) { l.LoadHab(false, true); }, 0},
      {"by a manual restart", [](LevelLoader& l) { l.LoadLevel(LevelLoader::ManualRestart); }, 2},
      {"to another level", [](LevelLoader& l) { l.LoadLevel(4); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    host.reset();
    host = std::make_unique<GameHost>(Options());
    EnterHub();
    Enter(3);
    Frames(78);  // 1.95 s after the load
    c.leave(loader());
    Frames(120);
    EXPECT_EQ(Count("ad_offer"), c.offers);
  }
}

// The level-start report is what tells the stand-in publisher that a level began.
TEST_F(LevelReportsTest, InSlowAdModeEachLevelStartsTenRealSecondsWithoutAdvertisements) {
  host.reset();
  GameOptions options = Options();
  options.ads = engine::AdMode::Slow;
  host = std::make_unique<GameHost>(options);
  EnterHub();
  engine::LocalPublisher& ads = host->publisher();
  EXPECT_TRUE(ads.IsRewardedReady()) << "no level has started yet";
  Enter(3);
  Frames(390);  // 9.75 s
  EXPECT_FALSE(ads.IsRewardedReady());
  Frames(20);
  EXPECT_TRUE(ads.IsRewardedReady());
  loader().LoadHab(false, true);
  ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 10));
  EXPECT_TRUE(ads.IsRewardedReady()) << "the hub does not start the wait";
  Enter(4);
  EXPECT_FALSE(ads.IsRewardedReady());
}

}  // namespace
}  // namespace pursuit
