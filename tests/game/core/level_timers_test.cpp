// The countdowns: the exact end, restarts, real time while frozen, and the lose timer's end.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/core/lose_timer.h"
#include "game/core/main_script.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {
namespace {

// Drives a LoseTimer by hand in a bare engine; the two raw pointers stay valid as long as the
// engine member that owns their objects.
class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    engine::log::SetStderr(false);
    engine::SceneObject& o = engine.CreateScene("Main", 0).CreateObject("Timer");
    label = &o.AddComponent<engine::Text>();
    timer = &o.AddComponent<LoseTimer>();
    timer->timer = 2;
    // The object starts hidden, so a later activeSelf() shows that StartTimer brought it back.
    o.SetActive(false);
  }
  // The time scale is static and outlives the engine, so a test that freezes it would otherwise
  // halt the next one.
  ~TimerTest() override {
    engine::Time::timeScale = 1;
    Car::ResetRegistry();
    engine::log::SetStderr(true);
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }

  engine::Engine engine;
  engine::Text* label = nullptr;
  LoseTimer* timer = nullptr;
};

TEST_F(TimerTest, AFrameLongerThanWhatIsLeftEndsAtExactlyZero) {
  timer->timer = 0.25f;
  timer->StartTimer();
  EXPECT_TRUE(timer->object().activeSelf());
  Frames(1);
  EXPECT_EQ(label->text, "00.15");
  // 0.25 less the first 0.1 leaves 0.15; a step of 0.3 would give -0.15, but the value must stop
  // at 0.
  Frames(1, 0.3f);
  EXPECT_FALSE(timer->isGoing);
  EXPECT_EQ(timer->value, 0);
  EXPECT_EQ(label->text, "00.00");
  EXPECT_FALSE(timer->object().activeSelf()) << "out: hidden";
}

TEST_F(TimerTest, StartingARunningTimerStartsItAgainFromTheTop) {
  timer->StartTimer();
  Frames(5);
  // Five frames of 0.1 have taken 2 down to about 1.5 by now.
  timer->StartTimer();
  EXPECT_EQ(timer->value, 2);
  timer->StopTimer();
  timer->StopTimer();  // harmless
  EXPECT_FALSE(timer->isGoing);
}

TEST_F(TimerTest, ScaledTimersHaltWhileFrozenAndRealTimeOnesGoOn) {
  timer->StartTimer();
  engine::Time::timeScale = 0;
  Frames(3);
  EXPECT_FLOAT_EQ(timer->value, 2);
  timer->ScaledTime = false;
  Frames(3);
  EXPECT_NEAR(timer->value, 1.7f, 1e-5f);
}

TEST_F(TimerTest, RunningOutWithTheRobberCaughtOnlyHidesTheTimer) {
  // No main scene and no robber: nothing to offer.
  timer->StartTimer();
  // 25 frames of 0.1 make 2.5 s, past the 2 s set.
  Frames(25);
  EXPECT_FALSE(timer->object().activeSelf());
}

}  // namespace
}  // namespace pursuit
