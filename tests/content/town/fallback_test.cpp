// A level whose file is broken does not load: the game logs why and returns to the hub.
#include <gtest/gtest.h>

#include "content/levels.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "tests/support/game_fixture.h"

namespace pursuit {
namespace {

// Replaces level files with broken text and checks that the game still ends up in a working hub.
// The override must be set before the game reads that file, so each test sets it ahead of Start().
// TearDown() clears the overrides, which would otherwise outlive the game and spoil later tests.
class BrokenLevelTest : public testing::GameFixture {
 protected:
  void TearDown() override {
    content::ClearLevelFileOverrides();
    GameFixture::TearDown();
  }
  bool In(const std::string& scene) { return host->PlayScene() == scene; }
};

TEST_F(BrokenLevelTest, ABrokenLevelFallsBackToTheHub) {
  content::OverrideLevelFile("level03.json", "{\"name\": \"x\"}");
  record().TutorDone.SetValue(1);
  record().Level.SetValue(3);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 10));
  MainScript::Instance()->LevelLoader->LoadLevel(3);
  ASSERT_TRUE(FramesUntil([&] { return logs.Contains("back to the hub"); }, 5));
  ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 5));
  EXPECT_TRUE(logs.Contains("level03.json: stars: is missing"));
  // Exactly one such line shows that the hub does not try the broken level again by itself; the 20
  // frames further down check that it also stays put.
  EXPECT_EQ(logs.Count("back to the hub: Level3 could not be built"), 1u);
  EXPECT_EQ(host->scenes().GetSceneByBuildIndex(3), nullptr);
  EXPECT_EQ(record().Level.Value(), 3) << "the hub offers the same level again";
  EXPECT_EQ(MainScript::Instance()->LevelLoader->currentLevel, 0);
  Frames(20);
  EXPECT_TRUE(In("Hab"));
}

TEST_F(BrokenLevelTest, AFirstRunIntoABrokenFirstLevelEndsInTheHub) {
  content::OverrideLevelFile("level01.json", "not json");
  // TutorDone is left unset here, so the game heads straight for level 1 instead of opening on the
  // hub.
  Start();
  ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 10));
  EXPECT_TRUE(logs.Contains("level01.json: is not valid JSON"));
  // The built-in file is back once the override is cleared.
  content::ClearLevelFileOverrides();
  EXPECT_TRUE(content::LevelFile(1)) << content::LevelFile(1).error;
}

TEST_F(BrokenLevelTest, ABrokenHubFileCostsOnlyTheHubsTown) {
  content::OverrideLevelFile("hub.json", "{\"name\": \"Hub\"}");
  record().TutorDone.SetValue(1);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 10));
  EXPECT_TRUE(logs.Contains("hub.json: town: is missing"));
}

}  // namespace
}  // namespace pursuit
