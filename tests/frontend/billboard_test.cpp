// What the window draws for an effect and a pose, from the engine's state alone.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/view/animator.h"
#include "engine/view/particle_effect.h"
#include "frontend/figure_pose.h"
#include "frontend/particle_renderer.h"

namespace frontend {
namespace {

class Billboards : public ::testing::Test {
 protected:
  // The clock is global, so it is reset on both sides of a test to keep one test's time out of the
  // next.
  void SetUp() override { engine::Time::Reset(); }
  void TearDown() override { engine::Time::Reset(); }
  // Sets the clock directly and runs no frame. Effects here are played at time 0, so the seconds
  // given are also the effect's age.
  std::vector<Billboard> At(engine::ParticleEffect& e, double seconds) {
    engine::Time::time = seconds;
    std::vector<Billboard> out;
    EffectBillboards({&e, {0, 0, 0}, 1}, out);
    return out;
  }
  engine::Engine engine;
};

TEST_F(Billboards, APuffGrowsAndFadesOverItsDuration) {
  auto& e = engine.CreateObject("Puff").AddComponent<engine::ParticleEffect>();
  e.kind = "puff";
  e.duration = 0.6f;
  e.Play();
  auto early = At(e, 0.05), late = At(e, 0.5);
  ASSERT_FALSE(early.empty());
  // Equal counts let entry 0 be compared between the two moments.
  ASSERT_EQ(early.size(), late.size());
  EXPECT_GT(late[0].size, early[0].size);
  EXPECT_LT(late[0].color.w, early[0].color.w);
}

TEST_F(Billboards, EachKindDrawsSomethingAndAnUnknownKindDrawsAPuff) {
  // The last name, confetti, is the unknown kind.
  for (const char* kind : {"puff", "sparks", "explosion", "money", "shot", "confetti"}) {
    auto& e = engine.CreateObject(kind).AddComponent<engine::ParticleEffect>();
    e.kind = kind;
    e.Play();
    EXPECT_FALSE(At(e, 0.05).empty()) << kind;
  }
}

TEST_F(Billboards, AnExplosionFlashesFirstAndLeavesSmoke) {
  auto& e = engine.CreateObject("Boom").AddComponent<engine::ParticleEffect>();
  e.kind = "explosion";
  e.duration = 1;
  e.Play();
  // True if a billboard that isn't fully transparent has red above 0.9. Smoke must stay below that
  // for the later check to tell the two apart.
  auto orange = [](const std::vector<Billboard>& b) {
    for (const Billboard& x : b)
      if (x.color.x > 0.9f && x.color.w > 0) return true;
    return false;
  };
  EXPECT_TRUE(orange(At(e, 0.05)));
  EXPECT_FALSE(orange(At(e, 0.6))) << "only smoke after the flash";
  EXPECT_FALSE(At(e, 0.6).empty());
}

TEST(FigurePoses, WalkingSwingsLegsOppositeAndStandingHoldsStill) {
  engine::Engine engine;
  auto& a = engine.CreateObject("Walker").AddComponent<engine::Animator>();
  // Set by hand, as no frame runs; the legs must be away from their rest pose at this moment.
  engine::Time::time = 0.2;
  EXPECT_EQ(FigurePose(a, "LegL"), glm::mat4(1.0f)) << "standing";
  a.SetBool("Walk", true);
  glm::mat4 left = FigurePose(a, "LegL"), right = FigurePose(a, "LegR");
  EXPECT_NE(left, glm::mat4(1.0f));
  // Column 1, row 2 is the z part of the turned y axis, which is the sine of a swing about x.
  // Opposite swings therefore differ only in sign.
  EXPECT_NEAR(left[1][2], -right[1][2], 1e-5f) << "one forward, one back";
  EXPECT_EQ(FigurePose(a, "Head"), glm::mat4(1.0f)) << "only limbs move";
  // This test doesn't use the fixture above, so it has to put the global clock back itself.
  engine::Time::Reset();
}

}  // namespace
}  // namespace frontend
