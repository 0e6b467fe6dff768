// The plan finds each box a sight line passes through, once, whether it turns on the ground,
// holds the line's start, or stands across many cells of a large town.
#include "game/view/house_plan.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include <glm/gtc/quaternion.hpp>

namespace pursuit {
namespace {

std::set<int> Crossed(HousePlan& plan, glm::vec3 a, glm::vec3 b) {
  std::set<int> met;
  const std::array<glm::vec3, 2> from{a, a}, to{b, b};  // the same line twice: each box once
  plan.Crossing(from, to, [&](int i) { EXPECT_TRUE(met.insert(i).second) << "box " << i << " met twice"; });
  return met;
}

TEST(HousePlanTest, FindsTheBoxesASightLinePassesThroughAndNoOthers) {
  // 0: a wall 40 m long and 2 m thick, 10 m high, turned 45 degrees on the ground at the
  // origin; 1: a house 1 km away; 2: a block behind the wall.
  const glm::quat turn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  const glm::vec3 along = turn * glm::vec3(1, 0, 0), across = turn * glm::vec3(0, 0, 1);
  HousePlan plan;
  plan.Build({{{0, 5, 0}, turn, {20, 5, 1}},
              {{1000, 5, 1000}, glm::quat(1, 0, 0, 0), {5, 5, 5}},
              {{0, 5, 60}, glm::quat(1, 0, 0, 0), {5, 5, 5}}});
  const glm::vec3 low(0, 2, 0);
  struct Case {
    glm::vec3 a, b;
    std::set<int> crossed;
  } cases[] = {
      {low - across * 20.0f, low + across * 20.0f, {0}},  // through the wall
      // Beside it, 3 m off its face: inside the square the turned wall covers on the ground.
      {low + across * 3.0f - along * 15.0f, low + across * 3.0f + along * 15.0f, {}},
      {low + along * 25.0f - across * 5.0f, low + along * 25.0f + across * 5.0f, {}},  // past its end
      {{0, 8, -40}, {0, 2, 70}, {0, 2}},       // from a camera above, through the wall into the block
      {{0, 20, -40}, {0, 12, 70}, {}},         // above everything
      {{0, 4, 60}, {0, 4, 100}, {2}},          // from inside the block
      {{-500, 2, -500}, {-400, 2, -500}, {}},  // off the plan
      {{990, 2, 1000}, {2000, 2, 1000}, {1}},  // into the far house, the line ending off the plan
  };
  for (const Case& c : cases) EXPECT_EQ(Crossed(plan, c.a, c.b), c.crossed) << c.a.x << " " << c.a.z;
}

TEST(HousePlanTest, ABoxOverManyCellsAndAnEmptyPlanAreHandled) {
  HousePlan plan;
  EXPECT_TRUE(Crossed(plan, {0, 0, 0}, {10, 0, 0}).empty());
  plan.Build({{{0, 5, 0}, glm::quat(1, 0, 0, 0), {300, 5, 2}}, {{100, 5, 24}, glm::quat(1, 0, 0, 0), {2, 5, 2}}});
  EXPECT_EQ(Crossed(plan, {-250, 2, -10}, {-250, 2, 10}), std::set<int>{0});
  EXPECT_EQ(Crossed(plan, {250, 2, 60}, {-250, 2, -60}), (std::set<int>{0, 1}));
}

}  // namespace
}  // namespace pursuit
