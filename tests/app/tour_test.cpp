// The tour names each screen once, in the order a new player meets them, holds the bot while
// a screen waits for its picture, unfolds the settings corner once in the hub, opens its about
// panel, which folds it again, closes that, and keeps a picture an earlier run took.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/tour.h"
#include "content/host/game_queries.h"
#include "game/core/main_script.h"
#include "game/settings/settings_ui.h"
#include "tests/support/game_fixture.h"

namespace pursuit::app {
namespace {

namespace fs = std::filesystem;

class TourTest : public pursuit::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    dir = fs::temp_directory_path() / ("pursuit_tour_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    GameFixture::TearDown();
  }
  // Plays like the screenshot run does, until the level after the hub has started.
  std::vector<std::string> Tour(app::Tour& tour) {
    std::vector<std::string> names;
    Autoplay bot(AutoplayMode::Win);
    for (int i = 0; i < 240 * 40 && host->PlayScene() != "Level2"; ++i) {
      if (!tour.BeforeFrame(*host)) bot.BeforeFrame(*host);
      host->Frame(kFrame);
      if (auto file = tour.AfterFrame(*host)) names.push_back(file->stem().string());
    }
    return names;
  }
  fs::path dir;
};

size_t At(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST_F(TourTest, FromAFreshRecordEachScreenIsNamedOnceInTheOrderAPlayerMeetsIt) {
  Start();
  app::Tour tour(dir, "");
  const std::vector<std::string> names = Tour(tour);
  ASSERT_EQ(host->PlayScene(), "Level2") << "the tour held the bot for good";
  for (const char* name : {"tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4", "level01", "unit_police", "win",
                           "item_screen", "hub_stage_1", "settings", "about", "level_preview"}) {
    EXPECT_LT(At(names, name), names.size()) << name;
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
  }
  EXPECT_LT(At(names, "tutorial_4"), At(names, "win"));
  EXPECT_LT(At(names, "win"), At(names, "hub_stage_1"));
  EXPECT_EQ(At(names, "hub_stage_1") + 1, At(names, "settings")) << "the corner is opened right after the hub's picture";
  EXPECT_EQ(At(names, "settings") + 1, At(names, "about")) << "then its about panel";
  EXPECT_FALSE(MainScript::Instance()->SettingsUI->settingsOpened) << "and folded again";
  EXPECT_FALSE(MainScript::Instance()->SettingsUI->aboutPanel->activeSelf()) << "and the panel closed";
}

TEST_F(TourTest, APictureAnEarlierRunTookIsKeptAndTheTourGoesOn) {
  std::ofstream(dir / "dev_tutorial_1.png") << "earlier";
  Start();
  app::Tour tour(dir, "dev_");
  Autoplay bot(AutoplayMode::Win);
  std::vector<std::string> names;
  for (int i = 0; i < 30 * 40; ++i) {
    if (!tour.BeforeFrame(*host)) bot.BeforeFrame(*host);
    host->Frame(kFrame);
    if (auto file = tour.AfterFrame(*host)) names.push_back(file->filename().string());
  }
  EXPECT_EQ(At(names, "dev_tutorial_1.png"), names.size());
  EXPECT_LT(At(names, "dev_tutorial_2.png"), names.size()) << "the kept screen holds nothing up";
  std::string kept;
  std::ifstream(dir / "dev_tutorial_1.png") >> kept;
  EXPECT_EQ(kept, "earlier");
}

}  // namespace
}  // namespace pursuit::app
