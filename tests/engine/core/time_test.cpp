/*
 * Checks the engine's clock by setting Time's static values, stepping frames through the fixture
 * and reading the result: scaled against unscaled frame time, fixed steps counted in scaled time,
 * and the reset that comes with a new Engine. Time is shared global state, so the table loops set
 * their scale anew for each case and measure growth or counts instead of absolute times.
 */
#include "core_fixture.h"

namespace engine::test {
namespace {

TEST_F(CoreTest, ScaledAndUnscaledFrameTime) {
  struct Case {
    float timeScale;
    float frame;
    float delta;  // expected scaled frame time
  };
  const Case cases[] = {
      {1, kFrame, kFrame},
      {0.5f, kFrame, kFrame / 2},
      {2, kFrame, kFrame * 2},
      {0, kFrame, 0},
      {1, 1.0f, 1.0f / 3},      // a stalled frame counts as maximumDeltaTime
      {0.5f, 1.0f, 1.0f / 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", frame " << c.frame);
    Time::timeScale = c.timeScale;
    const double time = Time::time, unscaledTime = Time::unscaledTime;
    Step(4, c.frame);
    EXPECT_FLOAT_EQ(Time::deltaTime, c.delta);
    // The cap touches only scaled time: a 1 s frame at scale 0.5 gives deltaTime 1/3 * 0.5 = 1/6,
    // while this stays 1.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, c.frame);
    EXPECT_NEAR(Time::time - time, 4.0 * c.delta, 1e-6);
    EXPECT_NEAR(Time::unscaledTime - unscaledTime, 4.0 * c.frame, 1e-6);
  }
}

// Fixed steps of 0.02 scaled seconds, counted over one real second of 1/40 s frames.
TEST_F(CoreTest, FixedStepsRunInScaledTime) {
  Probe& p = Make("P");
  CallLog order;
  int steps = 0;
  p.on["FixedUpdate"] = [&] {
    ++steps;
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.02f);
    EXPECT_TRUE(Time::inFixedTimeStep);
    order.push_back("FixedUpdate");
  };
  Subscription physics = engine.OnStep(FrameStep::PhysicsStep, [&] {
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.02f);
    EXPECT_TRUE(Time::inFixedTimeStep);
    order.push_back("physics");
  });
  Step();  // P starts
  order.clear();

  struct Case {
    float timeScale;
    int steps;
  };
  for (const Case c : {Case{1, 50}, Case{0.5f, 25}, Case{0.1f, 5}, Case{0, 0}, Case{1, 50}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale);
    Time::timeScale = c.timeScale;
    steps = 0;
    Step(40);
    // At scale 0.5 the 40 frames make 0.5 scaled seconds, and 0.5 / 0.02 = 25 steps.
    EXPECT_EQ(steps, c.steps);
    EXPECT_FALSE(Time::inFixedTimeStep);
  }
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "FixedUpdate");
  EXPECT_EQ(order[1], "physics");

  Time::timeScale = 1;
  steps = 0;
  Step(1, 1.0f);  // clamped to a third of a second
  // 1/3 / 0.02 is about 16.7, so 16 whole steps fit.
  EXPECT_EQ(steps, 16);
}

TEST_F(CoreTest, FrameRateAndQualityAreSettableAndANewEngineResetsTime) {
  Engine* mine = &Engine::Current();
  Time::targetFrameRate = 60;
  Time::qualityLevel = 0;
  Time::timeScale = 0.25f;
  Step(3);
  EXPECT_EQ(Time::targetFrameRate, 60);
  EXPECT_EQ(Time::qualityLevel, 0);
  EXPECT_EQ(Time::frameCount, 3);

  {
    // Constructing the engine is enough to reset Time and become current; no frame has to run
    // first.
    Engine next;
    EXPECT_EQ(Time::targetFrameRate, -1);
    EXPECT_EQ(Time::qualityLevel, 2);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_EQ(Time::time, 0);
    EXPECT_EQ(&Engine::Current(), &next);
  }
  EXPECT_EQ(&Engine::Current(), mine);  // the fixture's engine is current again
}

}  // namespace
}  // namespace engine::test
