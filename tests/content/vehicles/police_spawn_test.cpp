// Called cars in the real towns: wherever the robber drives, a police car lands behind it and
// clear of it, three called together land clear of each other, and the tank after them too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "content/scenes.h"
#include "engine/physics/physics.h"
#include "game/actions/buttons.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "game/shell/action_slot.h"
#include "game/util/game_layers.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"
#include "tests/support/game_fixture.h"

namespace pursuit {
namespace {

// A car's rectangle on the ground, at the size it is drawn (shared/ART.md).
struct Footprint {
  glm::vec2 centre, forward, right;
  float halfLength, halfWidth;
};

Footprint Of(const engine::Transform& t, const std::string& name) {
  float length = 4.4f, width = 1.8f;
  if (name == "police_car_2") length = 5.2f;
  if (name == "police_car_3") length = 4.8f;
  if (name == "tank") length = 7, width = 3.4f;
  const glm::vec3 f = t.forward(), r = t.right();
  return {{t.position().x, t.position().z}, glm::normalize(glm::vec2(f.x, f.z)), glm::normalize(glm::vec2(r.x, r.z)),
          length / 2, width / 2};
}

// The gap between two rectangles: the widest separation along their four axes (negative
// when they overlap).
float Gap(const Footprint& a, const Footprint& b) {
  float gap = -1e9f;
  for (glm::vec2 axis : {a.forward, a.right, b.forward, b.right}) {
    auto reach = [&](const Footprint& x) {
      return std::abs(glm::dot(x.forward, axis)) * x.halfLength + std::abs(glm::dot(x.right, axis)) * x.halfWidth;
    };
    gap = std::max(gap, std::abs(glm::dot(b.centre - a.centre, axis)) - reach(a) - reach(b));
  }
  return gap;
}

class PoliceSpawnTest : public testing::GameFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  bool Enter(int level) {
    record().TutorDone.SetValue(1);
    record().TimerLoseTutorDone.SetValue(1);
    return ThroughTheHubInto(level);
  }
  // The car called last: the highest slot taken.
  static PoliceCar* Newest() {
    for (int i = Car::MaxCopsCount - 1; i >= 0; --i)
      if (PoliceCar* c = Car::Cops[i].Get()) return c;
    return nullptr;
  }
};

// Spawned on the robber's tail, a police car hit it and the police behind it: both took
// damage at once, the sniper's reticle found the police car, and the tank drove over the
// robber and hid it.
TEST_P(PoliceSpawnTest, ThreeCarsAndTheTankLandBehindTheRobberClearOfItAndOfEachOther) {
  const auto [level, seconds] = GetParam();
  ASSERT_TRUE(Enter(level));
  Frames(seconds * 40);
  Buttons& buttons = *MainScript::Instance()->Buttons;
  for (int call = 0; call < 4; ++call) {
    const RobberCar& robber = *Car::Robber;
    ASSERT_GT(robber.Health, 0);
    const glm::vec3 at = buttons.GetSpawnPos();
    const glm::vec3 back = robber.transform().position() - at;
    EXPECT_GT(glm::dot(back, robber.transform().forward()), 5) << "call " << call << ": behind the robber";
    EXPECT_TRUE(engine::Physics::Raycast(at, {0, -1, 0}, 2, GameLayers::GroundAndRoad)) << "call " << call;
    buttons.SpawnCop(call < 3 ? ActionSlot::PoliceCar : ActionSlot::Tank, at);
    Frames(1);
    const PoliceCar* car = Newest();
    ASSERT_NE(car, nullptr);
    const Footprint mine = Of(car->transform(), car->object().name);
    EXPECT_GT(Gap(mine, Of(robber.transform(), "robber")), 2) << car->object().name << ", call " << call;
    for (int i = 0; i < Car::MaxCopsCount; ++i) {
      const PoliceCar* other = Car::Cops[i].Get();
      if (!other || other == car) continue;
      EXPECT_GT(Gap(mine, Of(other->transform(), other->object().name)), 1) << car->object().name << ", call " << call;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Towns, PoliceSpawnTest, ::testing::Combine(::testing::Values(2, 5, 8, 12), ::testing::Values(3, 9, 16)),
                         [](const auto& p) {
                           return "Level" + std::to_string(std::get<0>(p.param)) + "At" + std::to_string(std::get<1>(p.param)) + "s";
                         });

}  // namespace
}  // namespace pursuit
