// The street life of the real levels: built from the level files, alive, and harmless to the
// chase.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/levels.h"
#include "content/street/street_builder.h"
#include "engine/scene/scene_manager.h"
#include "game/core/level_loader.h"
#include "game/dev/buttons_helper.h"
#include "game/core/main_script.h"
#include "game/street/human.h"
#include "game/street/test_pass_creator.h"
#include "content/scenes.h"
#include "game/vehicles/robber_car.h"
#include "tests/support/game_fixture.h"

namespace pursuit {
namespace {

// Plays real levels through the game host and checks what their street life does as frames pass.
// Counts are read from the level data alone. The scene tests enter a level, collect its walkers
// and traffic, step the game and compare its state before and after. A last pair of hosts, one
// plain and one with the dev option, shows when the developer panel appears.
class StreetLifeTest : public testing::GameFixture {
 protected:
  // An overridden level file is not tied to the host, so it is dropped here, or a later test in
  // the same process would load the altered text.
  void TearDown() override {
    content::ClearLevelFileOverrides();
    GameFixture::TearDown();
  }
  bool In(const std::string& scene) { return host->PlayScene() == scene; }
  // Marks the tutorial done, then goes by way of the hub. Gives null when the level is not
  // reached, so callers assert on it before use.
  engine::Scene* Enter(int level) {
    record().TutorDone.SetValue(1);
    if (!ThroughTheHubInto(level)) return nullptr;
    return host->scenes().GetSceneByBuildIndex(level);
  }
  template <class T>
  static std::vector<T*> All(engine::Scene& s) {
    std::vector<T*> out;
    for (const auto& root : s.roots())
      for (T* t : root->GetComponentsInChildren<T>()) out.push_back(t);
    return out;
  }
};

TEST_F(StreetLifeTest, EveryLevelHasStreetLifeAndTheLargerTownsMore) {
  content::StreetCounts first = content::CountStreet(content::Level(1).town);
  EXPECT_GE(first.walkers, 4);
  EXPECT_GE(first.traffic, 1);
  EXPECT_GE(first.piles, 2);
  // Each level is held against the one before it. Equal counts pass, so a town may match its
  // predecessor but not fall below it.
  content::StreetCounts prev = first;
  for (int level = 2; level <= LevelsCount; ++level) {
    content::StreetCounts c = content::CountStreet(content::Level(level).town);
    EXPECT_GE(c.walkers, prev.walkers) << "level " << level;
    EXPECT_GE(c.traffic, prev.traffic) << "level " << level;
    EXPECT_LE(c.walkers, 30);
    EXPECT_LE(c.traffic, 10);
    prev = c;
  }
  // After the loop prev holds the last level, which has to reach both upper limits exactly.
  EXPECT_EQ(prev.walkers, 30);
  EXPECT_EQ(prev.traffic, 10);
}

TEST_F(StreetLifeTest, LevelTwelveWalksAndDrivesAndTheRobberLosesNoHealthToIt) {
  engine::Scene* level = Enter(12);
  ASSERT_NE(level, nullptr);
  std::vector<Human*> walkers = All<Human>(*level);
  std::vector<TestPassCreator*> traffic = All<TestPassCreator>(*level);
  EXPECT_EQ(walkers.size(), 30u);
  EXPECT_EQ(traffic.size(), 10u);
  Frames(2);
  std::vector<glm::vec3> before;
  for (Human* h : walkers) before.push_back(h->transform().position());
  const float distance = traffic[0]->distance;
  Frames(80);  // 2 s
  // Counts straight-line displacement over the 80 frames, so a walker that turned back to within
  // half a metre of its start counts as still.
  int moved = 0;
  for (size_t i = 0; i < walkers.size(); ++i)
    moved += glm::length(walkers[i]->transform().position() - before[i]) > 0.5f ? 1 : 0;
  EXPECT_GT(moved, 20) << "most walk rather than rest";
  EXPECT_GT(traffic[0]->distance, distance);

  ASSERT_TRUE(Car::Robber);
  const float health = Car::Robber->Health;
  // At 40 frames a second this is 1800 frames, or 45 seconds of driving.
  Frames(40 * 45);  // the robber drives alone through its town
  ASSERT_TRUE(Car::Robber);
  EXPECT_EQ(Car::Robber->Health, health);
}

TEST_F(StreetLifeTest, ABrokenStreetEntryFailsItsLevelWhichFallsBackToTheHub) {
  auto text = content::LevelFileText("level03.json");
  ASSERT_TRUE(text);
  nlohmann::json j = nlohmann::json::parse(*text);
  // The text stays valid JSON and only the type of one value is wrong, so the failure comes from
  // checking the entry and names its path.
  j["town"]["walkers"][0]["sidewalks"]["count"] = "many";
  content::OverrideLevelFile("level03.json", j.dump());
  record().TutorDone.SetValue(1);
  record().Level.SetValue(3);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 10));
  MainScript::Instance()->LevelLoader->LoadLevel(3);
  ASSERT_TRUE(FramesUntil([&] { return logs.Contains("back to the hub"); }, 5));
  EXPECT_TRUE(logs.Contains("level03.json: town.walkers[0].sidewalks.count: must be a whole number"));
  ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 5));
}

}  // namespace
}  // namespace pursuit

namespace pursuit {
namespace {

class DevPanelGameTest : public testing::GameFixture {};

TEST_F(DevPanelGameTest, TheDeveloperPanelIsHiddenAndShownWithDevListingTheCatalogue) {
  Start();
  Frames(2);
  auto* panel = host->engine().FindObjectOfType<ButtonsHelper>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->object().activeInHierarchy());

  // The option is handed to the constructor, so showing the panel takes a second host. The first
  // goes before it is built, and panel dangles until it is looked up again.
  host.reset();
  GameOptions options = Options();
  options.dev = true;
  host = std::make_unique<GameHost>(options);
  Start();
  Frames(3);
  panel = host->engine().FindObjectOfType<ButtonsHelper>();
  ASSERT_NE(panel, nullptr);
  auto* catalogue = MainScript::Instance()->PlayerActionsCollection.Get();
  ASSERT_NE(catalogue, nullptr);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(static_cast<int>(panel->dropDowns[static_cast<size_t>(k)]->options.size()), catalogue->GetPlayerActionsCount(k));
  panel->dropDowns[0]->SetValue(0);
  // The list runs from the highest car down: with five cars, option 0 stores index 4.
  EXPECT_EQ(record().ActiveActions[0], catalogue->GetPlayerActionsCount(0) - 1) << "the highest police car";
}

}  // namespace
}  // namespace pursuit
