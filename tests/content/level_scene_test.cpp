// The chase camera in a real town: wherever the robber's route turns it, no house left
// opaque stands between the camera and the robber.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/view/camera.h"
#include "engine/view/mesh_renderer.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "game/vehicles/robber_car.h"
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
  // Houses crossed on the way from the eye to the point that are drawn opaque.
  static int OpaqueHousesBetween(glm::vec3 eye, glm::vec3 point, int& houses) {
    const glm::vec3 dir = glm::normalize(point - eye);
    const float reach = glm::distance(eye, point);
    int opaque = 0;
    for (float travelled = 0; travelled < reach;) {
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(eye + dir * travelled, dir, hit, reach - travelled, 1u << engine::Layers::Default))
        break;
      travelled += hit.distance + 0.05f;
      const auto* r = hit.object ? hit.object->GetComponent<engine::MeshRenderer>() : nullptr;
      if (hit.rigidbody || !r) continue;
      ++houses;
      if (r->color.a >= 1) ++opaque;
    }
    return opaque;
  }
};

TEST_F(LevelCameraTest, InTheLargestTownNoOpaqueHouseHidesTheRobberForAMinute) {
  ASSERT_TRUE(Enter(12));
  int hidden = 0, crossed = 0, first = -1;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    engine::Camera* camera = engine::Camera::main();
    RobberCar* robber = Car::Robber.Get();
    ASSERT_NE(camera, nullptr);
    if (!robber) continue;
    if (OpaqueHousesBetween(camera->transform().position(), robber->position() + glm::vec3(0, 1.2f, 0), crossed) > 0) {
      if (first < 0) first = frame;
      ++hidden;
    }
  }
  EXPECT_GT(crossed, 0) << "the route never puts a house in the way: the test shows nothing";
  EXPECT_EQ(hidden, 0) << "first at " << first * kFrame << " s";
}

}  // namespace
}  // namespace pursuit
