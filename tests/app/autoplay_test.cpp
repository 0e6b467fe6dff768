// The bot plays whole chases through the pointer: it wins a level and comes back to the hub
// with the next one, it loses one through the continue and lose panels, and it wins every
// level with police cars alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "content/host/action_queries.h"
#include "content/host/game_queries.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "game/core/continue_ui.h"
#include "game/core/main_script.h"
#include "game/tutorial/tutor.h"
#include "engine/view/particle_effect.h"
#include "game/vehicles/car.h"
#include "game/vehicles/robber_car.h"
#include "tests/support/game_fixture.h"

namespace pursuit::app {
namespace {

namespace fs = std::filesystem;

class AutoplayTest : public pursuit::testing::GameFixture {
 protected:
  // From the hub with the tutorial done and level set.
  void FromTheHub(int level) {
    record().TutorDone.SetValue(1);
    // Past the lose-timer lesson too: its stop would count against a level's time.
    record().TimerLoseTutorDone.SetValue(1);
    record().Level.SetValue(level);
    Start();
  }
  // Plays with the bot until done() holds or the game time runs out; remembers the panels seen.
  template <class F>
  bool Play(Autoplay& bot, double seconds, F done) {
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      bot.BeforeFrame(*host);
      host->Frame(kFrame);
      for (const std::string& p : GameQueries(*host).ShownPanels()) panels.insert(p);
      if (GameQueries(*host).Play().kind == SceneKind::Level) inLevel += kFrame;
      if (done()) return true;
    }
    return false;
  }
  std::set<std::string> panels;
  double inLevel = 0;  // seconds of frames spent in a level
};

TEST_F(AutoplayTest, FromAFreshRecordTheBotFollowsTheTutorialsHandToTheHubAndWinsLevelTwo) {
  Start();
  Autoplay bot(AutoplayMode::Win);
  bool sawHub = false, sawLevel2 = false;
  std::set<int> handAtStep;  // the tutorial's steps during which its hand was shown
  ASSERT_TRUE(Play(bot, 600, [&] {
    if (GameQueries(*host).TutorHandAt() && record().TutorDone.Value() == 0)
      handAtStep.insert(MainScript::Instance()->Tutor->step);
    sawHub = sawHub || host->PlayScene() == "Hab";
    sawLevel2 = sawLevel2 || host->PlayScene() == "Level2";
    return sawLevel2 && host->PlayScene() == "Hab";
  }));
  EXPECT_TRUE(sawHub);
  EXPECT_EQ(record().TutorDone.Value(), 1);
  EXPECT_EQ(record().Level.Value(), 3);
  EXPECT_EQ(MainScript::Instance()->Tutor->step, 4);
  // Every step was passed the way the hand asked, none by another button meanwhile.
  EXPECT_EQ(handAtStep, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(AutoplayTest, TheBotWinsLevelTwoAndComesBackToTheHubWithLevelThreeAndTheMoney) {
  FromTheHub(2);
  record().BoostersValue.Set(static_cast<int>(Boosters::MoneyBoost), 10);
  Autoplay bot(AutoplayMode::Win);
  bool leftTheHub = false;
  ASSERT_TRUE(Play(bot, 240, [&] {
    leftTheHub = leftTheHub || host->PlayScene() == "Level2";
    return leftTheHub && host->PlayScene() == "Hab";
  }));
  EXPECT_EQ(record().Level.Value(), 3);
  EXPECT_EQ(record().Money.Value(), 165) << "150 and the booster's 10 %";
  EXPECT_TRUE(panels.contains("win"));
  EXPECT_FALSE(panels.contains("continue"));
}

TEST_F(AutoplayTest, TheLoseBotPlaysOutTheTimerTheContinueAndLosePanelsAndEndsInTheHub) {
  FromTheHub(2);
  Autoplay bot(AutoplayMode::Lose);
  bool leftTheHub = false;
  ASSERT_TRUE(Play(bot, 240, [&] {
    leftTheHub = leftTheHub || host->PlayScene() == "Level2";
    return leftTheHub && host->PlayScene() == "Hab";
  }));
  EXPECT_TRUE(panels.contains("continue"));
  EXPECT_TRUE(panels.contains("lose"));
  EXPECT_FALSE(panels.contains("win"));
  EXPECT_EQ(record().Level.Value(), 2);
  Frames(200);
  EXPECT_EQ(host->PlayScene(), "Hab") << "it stays there";
}

TEST_F(AutoplayTest, OnTheContinuePanelTheBotWatchesTheAdvertisementAndClosesItForThreePoliceCars) {
  GameOptions options = Options();
  options.ads = engine::AdMode::Ready;  // a panel that counts down before it pays
  options.adSeconds = 2;
  host.reset();
  host = std::make_unique<GameHost>(options);
  FromTheHub(2);
  Autoplay bot(AutoplayMode::Win);
  ASSERT_TRUE(Play(bot, 20, [&] { return GameQueries(*host).Play().kind == SceneKind::Level; }));
  MainScript::Instance()->ContinueUI->Show();
  const int before = Car::CopsCount;
  ASSERT_TRUE(Play(bot, 10, [&] { return host->publisher().IsShowing(); })) << "continue was not pressed";
  ASSERT_TRUE(Play(bot, 10, [&] { return !host->publisher().IsShowing(); })) << "the advertisement stayed";
  Frames(2);
  EXPECT_FALSE(MainScript::Instance()->ContinueUI->IsActive);
  EXPECT_EQ(Car::CopsCount, before + 3);
}

class EveryLevel : public AutoplayTest, public ::testing::WithParamInterface<int> {};

// The levels' health is balanced by these times (content/levels/balance.json says how long
// each takes); this holds the bound a player without the other units still wins within.
TEST_P(EveryLevel, PoliceCarsAloneCatchTheRobberWithinFourMinutes) {
  const int level = GetParam();
  const int next = level % LevelsCount + 1;  // after the last level comes the first
  FromTheHub(level);
  Autoplay bot(AutoplayMode::PoliceCars);
  std::set<std::string> units;  // the other units seen at work
  std::optional<bool> healthRunDown;  // how the robber was caught, once it is
  EXPECT_TRUE(Play(bot, 300, [&] {
    for (const std::string& u : content::UnitsAlive()) units.insert(u);
    if (RobberCar* robber = Car::Robber.Get(); robber && robber->Over() && !healthRunDown) {
      // The killing hit plays the death effect; the progress check catches without it.
      healthRunDown = false;
      for (auto& effect : robber->OnDeathParticle)
        if (effect && effect->isPlaying()) healthRunDown = true;
    }
    return record().Level.Value() == next || inLevel > 240;
  })) << "no win in " << inLevel << " s";
  EXPECT_EQ(record().Level.Value(), next);
  EXPECT_LE(inLevel, 240);
  EXPECT_EQ(units, std::set<std::string>{}) << "police cars alone";
  // Police cars that hold back behind the robber wear it down; they do not ram it into a
  // corner until the progress check calls that a catch.
  EXPECT_EQ(healthRunDown, std::optional<bool>(true)) << "caught boxed in, not run down";
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(2, 13),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

// The same through the program and its trace.
class AutoplayProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pursuit-bot-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    auto store = engine::KeyValueStore::Open(dir / "data" / "store.db");
    ASSERT_TRUE(store);
    store->SetInt("0", 2);  // Level
    store->SetInt("1", 1);  // TutorDone
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<nlohmann::json> Run(const std::string& mode) {
    std::string command = std::string(PURSUIT_BINARY) + " --headless --autoplay " + mode + " --seconds 240 --data-dir " +
                          (dir / "data").string() + " --trace " + (dir / "trace.jsonl").string() + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "trace.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  fs::path dir;
};

TEST_F(AutoplayProgram, AWinComesBackToTheHubWithLevelThreeAndALossWithLevelTwo) {
  std::vector<nlohmann::json> win = Run("win");
  ASSERT_FALSE(win.empty());
  auto back = std::find_if(win.begin(), win.end(), [](const nlohmann::json& l) {
    return l["scene"] == "Hab" && l["level"] == 3;
  });
  ASSERT_NE(back, win.end()) << "never back in the hub with level 3";
  // The win's 150 is the money of the level's last second; the hub pays its prison's money
  // within its first, before or after that second's line as the chase happens to end.
  ASSERT_NE(back, win.begin());
  EXPECT_EQ((*(back - 1))["money"], 150);
  EXPECT_GE((*back)["money"], 150);
  EXPECT_TRUE(win[5].contains("robber") && win[5]["robber"].contains("health"));

  fs::remove_all(dir / "data");
  SetUp();
  // Past both lessons: the lose-timer lesson has the bot call a second car, which may win.
  fs::create_directories(dir / "data");
  {
    auto store = engine::KeyValueStore::Open(dir / "data" / "store.db");
    store->SetInt("1", 1);
    store->SetInt("2", 1);
  }
  std::vector<nlohmann::json> lose = Run("lose");
  ASSERT_FALSE(lose.empty());
  std::set<std::string> shown;
  for (const auto& l : lose)
    for (const auto& p : l["panels"]) shown.insert(p.get<std::string>());
  EXPECT_TRUE(shown.contains("continue"));
  EXPECT_TRUE(shown.contains("lose"));
  EXPECT_EQ(lose.back()["scene"], "Hab");
  EXPECT_EQ(lose.back()["level"], 2);
}

// From a record the bot made past the tutorial, with Level set, a long run: each chase reports
// its end once, and the money of a win is paid once (the bot declines the tripled reward, so
// it does not change while the win panel stays up).
struct LongRun {
  int level;
  int seed;
};

class WinsOnce : public AutoplayProgram, public ::testing::WithParamInterface<LongRun> {};

TEST_P(WinsOnce, EveryChaseIsReportedOnceAndEveryWinPaidOnce) {
  const fs::path data = dir / "data";
  fs::remove_all(data);
  const std::string bin = std::string(PURSUIT_BINARY) + " --headless --autoplay --data-dir " + data.string();
  ASSERT_EQ(std::system((bin + " --seconds 200 2>/dev/null").c_str()), 0);
  {
    auto store = engine::KeyValueStore::Open(data / "store.db");
    ASSERT_TRUE(store);
    ASSERT_EQ(store->GetInt("1", 0), 1) << "the tutorial is done";
    store->SetInt("0", GetParam().level);
  }
  const std::string run = bin + " --seconds 400 --seed " + std::to_string(GetParam().seed) + " --log " +
                          (dir / "log.txt").string() + " --trace " + (dir / "trace.jsonl").string() + " 2>/dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0);

  std::ifstream log(dir / "log.txt");
  int starts = 0, wins = 0, ends = 0;  // ends since the last level start
  for (std::string line; std::getline(log, line);) {
    if (line.starts_with("report level_start ")) ++starts, ends = 0;
    if (!line.starts_with("report level_finished ")) continue;
    wins += line.find("\",0,") != std::string::npos;
    EXPECT_EQ(++ends, 1) << "after level start " << starts << ": " << line;
  }
  EXPECT_GE(wins, 5);

  std::ifstream in(dir / "trace.jsonl");
  nlohmann::json last;
  auto winShown = [](const nlohmann::json& l) {
    for (const auto& p : l["panels"])
      if (p == "win") return true;
    return false;
  };
  for (std::string line; std::getline(in, line);) {
    nlohmann::json l = nlohmann::json::parse(line);
    if (!last.is_null() && winShown(last) && winShown(l)) {
      EXPECT_EQ(l["money"], last["money"]) << "paid again at " << l["t"] << " s in " << l["scene"];
    }
    last = std::move(l);
  }
}

INSTANTIATE_TEST_SUITE_P(LevelsAndSeeds, WinsOnce,
                         ::testing::Values(LongRun{2, 1}, LongRun{2, 2}, LongRun{2, 3}, LongRun{5, 1}, LongRun{5, 2},
                                           LongRun{5, 3}, LongRun{8, 1}, LongRun{8, 2}, LongRun{8, 3},
                                           LongRun{11, 1}, LongRun{11, 2}, LongRun{11, 3}),
                         [](const auto& p) {
                           return "Level" + std::to_string(p.param.level) + "Seed" + std::to_string(p.param.seed);
                         });

}  // namespace
}  // namespace pursuit::app
