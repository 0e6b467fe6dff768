// Two boxes within the contact gap of each other, or further: face to face, a turned box's
// edge to a face, and two edges crossing, which only the axes across both edges tell apart.
#include "engine/physics/box_gap.h"

#include <gtest/gtest.h>

namespace engine::physics_internal {
namespace {

TEST(BoxGapTest, BoxesWithinTheGapAndBeyondIt) {
  const btScalar kGap = 0.02f, kDiagonal = std::sqrt(btScalar(0.5));  // a unit cube's half diagonal
  const btVector3 half(0.5f, 0.5f, 0.5f);
  const btQuaternion turnY(btVector3(0, 1, 0), SIMD_PI / 4), turnZ(btVector3(0, 0, 1), SIMD_PI / 4),
      turnX(btVector3(1, 0, 0), SIMD_PI / 4), none = btQuaternion::getIdentity();
  struct Case {
    const char* name;
    btQuaternion a, b;
    btVector3 bAt;  // a stands at the origin
    bool within;
  } cases[] = {
      {"faces 1 cm apart", none, none, {1.01f, 0, 0}, true},
      {"faces 3 cm apart", none, none, {1.03f, 0, 0}, false},
      {"faces overlapping", none, none, {0.9f, 0, 0}, true},
      {"an edge 1.5 cm from a face", turnY, none, {kDiagonal + 0.5f + 0.015f, 0, 0}, true},
      {"an edge 3 cm from a face", turnY, none, {kDiagonal + 0.5f + 0.03f, 0, 0}, false},
      {"crossing edges 1 cm apart", turnZ, turnX, {0, 2 * kDiagonal + 0.01f, 0}, true},
      {"crossing edges 5 cm apart", turnZ, turnX, {0, 2 * kDiagonal + 0.05f, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BoxesWithin(btTransform(c.a), half, btTransform(c.b, c.bAt), half, kGap), c.within) << c.name;
}

}  // namespace
}  // namespace engine::physics_internal
