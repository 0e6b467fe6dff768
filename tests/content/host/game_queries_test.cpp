/*
 * Checks that build indices, scene kinds and scene names agree, and that queries on a running game
 * report its play scene and the robber's position. The first test needs only an engine and a scene
 * manager with the content's scenes registered. The others drive a whole host, running frames
 * until the wanted scene is reported, because loads take effect during frames.
 */
#include "content/host/game_queries.h"

#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "tests/support/game_fixture.h"

namespace pursuit {
namespace {

TEST(SceneKindTest, BuildIndicesNameTheScenesContentRegisters) {
  engine::log::SetStderr(false);
  engine::Engine e;
  engine::SceneManager scenes(e);
  content::RegisterScenes(scenes);
  // The hub has the last index, so this count makes the loop below cover every registered scene.
  ASSERT_EQ(scenes.sceneCountInBuildSettings(), HubSceneIndex + 1);
  for (int i = 0; i <= HubSceneIndex; ++i) {
    SCOPED_TRACE(i);
    switch (KindOfScene(i)) {
      case SceneKind::Main: EXPECT_EQ(scenes.NameOfBuildIndex(i), MainSceneName); break;
      case SceneKind::Level:
        EXPECT_EQ(scenes.NameOfBuildIndex(i), LevelSceneName(i));
        EXPECT_EQ(LevelOfScene(i), i);
        break;
      case SceneKind::Hub: EXPECT_EQ(scenes.NameOfBuildIndex(i), HubSceneName); break;
      case SceneKind::None: ADD_FAILURE() << "a registered scene of no kind"; break;
    }
    if (KindOfScene(i) != SceneKind::Level) {
      EXPECT_EQ(LevelOfScene(i), 0);
    }
  }
  // Indices just outside the range, on either side, have no kind.
  for (int other : {-1, -7, HubSceneIndex + 1}) EXPECT_EQ(KindOfScene(other), SceneKind::None) << other;
  EXPECT_EQ(scenes.BuildIndexOf("Level7"), 7);
  // A name must match in full; the common prefix of the level scenes finds nothing.
  EXPECT_EQ(scenes.BuildIndexOf("Level"), -1);
  engine::log::SetStderr(true);
}

class GameQueriesTest : public testing::GameFixture {
 protected:
  // Built afresh on each call, so it follows the host even after a test replaces it.
  GameQueries game() { return GameQueries(*host); }
  LevelLoader& loader() { return *MainScript::Instance()->LevelLoader; }
  // The default level of 0 suits scenes that are not levels, such as the hub.
  bool In(SceneKind kind, int level = 0) { return game().Play().kind == kind && game().Play().level == level; }
};

TEST_F(GameQueriesTest, ThePlaySceneAndTheRobberFollowTheLevelFlow) {
  record().TutorDone.SetValue(1);
  Start();
  EXPECT_EQ(game().Play().kind, SceneKind::None) << "nothing but the main scene yet";
  EXPECT_EQ(game().Play().name, "");
  ASSERT_TRUE(FramesUntil([&] { return In(SceneKind::Hub); }, 10));
  EXPECT_EQ(game().Play().name, "Hab");
  EXPECT_EQ(game().RobberPosition(), std::nullopt) << "no robber in the hub";

  loader().LoadLevel(3);
  ASSERT_TRUE(FramesUntil([&] { return In(SceneKind::Level, 3); }, 10));
  EXPECT_EQ(game().Play().name, "Level3");
  Frames(40);
  std::optional<glm::vec3> robber = game().RobberPosition();
  ASSERT_TRUE(robber.has_value());
  const engine::SceneObject* car = nullptr;
  // Finds the car by name among the scene's roots, independently of the query. No frame runs
  // between the query and the comparison, so the positions can be compared exactly.
  for (const auto& root : host->scenes().GetSceneByBuildIndex(3)->roots())
    if (root->name == "Robber") car = root.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(*robber, car->transform().position());
}

TEST_F(GameQueriesTest, ThePublishersOverlayIsNoPlayScene) {
  // The old host goes first; assigning directly would construct the new one while the old still
  // lived.
  host.reset();
  GameOptions options = Options();
  options.ads = engine::AdMode::Ready;
  host = std::make_unique<GameHost>(options);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return In(SceneKind::Level, 1); }, 10));
  host->publisher().ShowRewarded(0, "test");
  // Without an open overlay the checks below would prove nothing.
  ASSERT_NE(host->publisherOverlay().Panel(), nullptr);
  Frames(1);
  EXPECT_TRUE(In(SceneKind::Level, 1)) << "the overlay scene is newer, but no game scene";
  EXPECT_TRUE(game().RobberPosition().has_value());
}

}  // namespace
}  // namespace pursuit
