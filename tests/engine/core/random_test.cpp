/*
 * Checks that seeding the shared generator makes its draws repeat and that values stay in range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"

namespace engine {
namespace {

// Gives eight triples of unit float, ranged float and ranged int, hence the step of 3 in the range
// checks.
std::vector<float> Draw() {
  std::vector<float> v;
  for (int i = 0; i < 8; ++i) {
    v.push_back(Random::Value());
    v.push_back(Random::Range(-5.0f, 5.0f));
    v.push_back(static_cast<float>(Random::Range(0, 10)));
  }
  return v;
}

TEST(RandomTest, SeedReproducesTheSequence) {
  Random::Seed(42);
  const std::vector<float> a = Draw();
  Random::Seed(42);
  EXPECT_EQ(Draw(), a);
  Random::Seed(43);
  EXPECT_NE(Draw(), a);

  for (size_t i = 0; i < a.size(); i += 3) {
    EXPECT_GE(a[i], 0.0f);
    EXPECT_LT(a[i], 1.0f);
    EXPECT_GE(a[i + 1], -5.0f);
    EXPECT_LE(a[i + 1], 5.0f);
    EXPECT_GE(a[i + 2], 0.0f);
    EXPECT_LT(a[i + 2], 10.0f);  // the int range excludes its maximum
  }
  // A range of no width gives its minimum, even for ints.
  EXPECT_EQ(Random::Range(3, 3), 3);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace engine
