// The chase camera in a real town: wherever the robber's route turns it, no house left
// opaque stands between the camera and the robber.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/levels.h"
#include "content/scenes.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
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
    return ThroughTheHubInto(level);
  }
  struct House {
    content::town::Building box;
    engine::Ref<engine::MeshRenderer> renderer;
  };
  // The level's houses as its layout describes them, each with the renderer the town drew it
  // with; the boxes come from the layout, not from the colliders the fade's rays see.
  static std::vector<House> Houses(int level, const engine::Scene& scene) {
    const std::vector<content::town::Building>& layout = content::Level(level).town.buildings;
    std::vector<House> houses;
    for (const auto& root : scene.roots()) {
      if (root->name != "Town") continue;
      const engine::Transform* group = root->transform().Find("Buildings");
      if (!group || group->childCount() != static_cast<int>(layout.size())) return {};
      for (size_t i = 0; i < layout.size(); ++i) {
        const engine::SceneObject& o = group->GetChild(static_cast<int>(i)).object();
        const glm::vec2 c = layout[i].footprint.center();
        if (glm::distance(glm::vec2(o.transform().position().x, o.transform().position().z), c) > 0.01f) return {};
        houses.push_back({layout[i], engine::Ref<engine::MeshRenderer>(o.GetComponent<engine::MeshRenderer>())});
      }
    }
    return houses;
  }
  // True when the segment from a to b passes through the house's box: the footprint strip
  // from the ground to the roof, shrunk by a few centimetres so that a line grazing a wall
  // edge does not count as hidden.
  static bool Crosses(const content::town::Building& house, glm::vec3 a, glm::vec3 b) {
    constexpr float kGraze = 0.05f;
    const content::town::Strip s = house.footprint.Grown(-kGraze);
    const glm::vec2 la = s.Local({a.x, a.z}), lb = s.Local({b.x, b.z});
    float enter = 0, leave = 1;
    auto clip = [&](float from, float to, float lo, float hi) {
      const float d = to - from;
      if (std::abs(d) < 1e-6f) {
        if (from < lo || from > hi) leave = -1;
        return;
      }
      const float s0 = (lo - from) / d, s1 = (hi - from) / d;
      enter = std::max(enter, std::min(s0, s1));
      leave = std::min(leave, std::max(s0, s1));
    };
    clip(la.x, lb.x, s.t0, s.t1);
    clip(la.y, lb.y, s.l0, s.l1);
    clip(a.y, b.y, content::town::kGroundTop + kGraze, house.height - kGraze);
    return enter < leave;
  }
};

TEST_F(LevelCameraTest, InTheLargestTownNoOpaqueHouseHidesTheRobberForAMinute) {
  constexpr int kLevel = 12;
  ASSERT_TRUE(Enter(kLevel));
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const std::vector<House> houses = Houses(kLevel, camera->object().scene());
  ASSERT_FALSE(houses.empty()) << "the town's houses do not match its layout";
  int hidden = 0, crossed = 0, first = -1;
  glm::vec2 firstHouse{0.0f};
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Frames(1);
    camera = engine::Camera::main();
    RobberCar* robber = Car::Robber.Get();
    ASSERT_NE(camera, nullptr);
    if (!robber) continue;
    const glm::vec3 eye = camera->transform().position(), car = robber->position() + glm::vec3(0, 1.2f, 0);
    bool opaque = false;
    for (const House& h : houses) {
      if (!Crosses(h.box, eye, car)) continue;
      ++crossed;
      ASSERT_TRUE(h.renderer) << "a house lost its renderer";
      if (h.renderer->color.a < 1) continue;
      if (!opaque && first < 0) firstHouse = h.box.footprint.center();
      opaque = true;
    }
    if (opaque) {
      if (first < 0) first = frame;
      ++hidden;
    }
  }
  EXPECT_GT(crossed, 0) << "the route never puts a house in the way: the test shows nothing";
  EXPECT_EQ(hidden, 0) << "frames; first at " << first * kFrame << " s behind the house at x " << firstHouse.x
                       << ", z " << firstHouse.y;
}

}  // namespace
}  // namespace pursuit
