// The chase camera in a real town: it never ends up inside a house, wherever the robber's
// route turns it.
#include <gtest/gtest.h>

#include <cstdio>

#include "content/scenes.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/view/camera.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "tests/support/game_fixture.h"

namespace pursuit {
namespace {

class LevelCameraTest : public testing::GameFixture {
 protected:
  bool Enter(int level) {
    record().TutorDone.SetValue(1);
    record().TimerLoseTutorDone.SetValue(1);
    record().Level.SetValue(level);
    Start();
    if (!FramesUntil([&] { return host->PlayScene() == "Hab"; }, 10)) return false;
    MainScript::Instance()->LevelLoader->LoadLevel(level);
    return FramesUntil([&] { return host->PlayScene() == LevelSceneName(level); }, 10);
  }
  // A point inside a collider that never moves (a house, a kerb, a railing).
  static bool InsideStatic(glm::vec3 p) {
    for (engine::Collider* c : engine::Physics::OverlapSphere(p, 0.05f))
      if (!c->attachedRigidbody()) return true;
    return false;
  }
};

TEST_F(LevelCameraTest, InTheLargestTownTheCameraStaysOutOfTheHousesForAMinute) {
  ASSERT_TRUE(Enter(12));
  int inside = 0, first = -1;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    if (InsideStatic(camera->transform().position())) {
      if (first < 0) first = frame;
      ++inside;
    }
  }
  EXPECT_EQ(inside, 0) << "first at " << first * kFrame << " s";
}

}  // namespace
}  // namespace pursuit
