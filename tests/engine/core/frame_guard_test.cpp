// What the frame does when it is misused: a hook that throws, a frame inside a frame, a
// second engine.
#include <stdexcept>

#include "core_fixture.h"
#include "engine/core/log.h"

namespace engine::test {
namespace {

Routine ThrowAfter(Probe& p, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  p.Record("RoutineThrows");
  throw std::runtime_error("routine failed");
}

Routine WaitForFailure(int frames) {
  int left = frames;
  co_await WaitUntil([&left] {
    if (--left == 0) throw std::runtime_error("condition failed");
    return false;
  });
}

class FrameGuardTest : public CoreTest {
 protected:
  log::MemorySink logs;
  bool Logged(const std::string& text) const { return logs.Contains(text); }
};

// A throwing Update or routine is logged with the object and scene, its component is
// disabled, and the rest of the frame and the following frames go on.
TEST_F(FrameGuardTest, AThrowInUpdateOrARoutineDisablesThatComponentAndTheFrameGoesOn) {
  struct Case {
    const char* name;
    const char* logged;
    std::function<void(Probe&)> arm;
  };
  const Case cases[] = {
      {"Update", "Update of engine::test::Probe on 'Thrower' in scene 'Untitled' threw: update failed; the component is disabled",
       [](Probe& p) {
         p.on["Update"] = [n = 0]() mutable {
           if (++n == 2) throw std::runtime_error("update failed");
         };
       }},
      {"routine", "a routine of engine::test::Probe on 'Thrower' in scene 'Untitled' threw: routine failed; the component is disabled",
       [](Probe& p) { p.StartRoutine(ThrowAfter(p, 2)); }},
      {"wait condition",
       "a routine's wait condition of engine::test::Probe on 'Thrower' in scene 'Untitled' threw: condition failed; "
       "the component is disabled",
       [](Probe& p) { p.StartRoutine(WaitForFailure(2)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    calls.clear();
    Probe& before = Make("Before");
    Probe& thrower = Make("Thrower");
    Probe& after = Make("After");
    c.arm(thrower);
    Step(4, kOneFixedStep);
    EXPECT_TRUE(Logged(c.logged)) << (logs.Lines().empty() ? "" : logs.Lines().front());
    EXPECT_EQ(logs.Lines().size(), 1u);
    EXPECT_FALSE(thrower.enabled());
    EXPECT_EQ(engine.routineCount(), 0u);
    // The thrower gets OnDisable, then nothing; its neighbours every frame.
    EXPECT_EQ(Count("Thrower.OnDisable"), 1u);
    EXPECT_EQ(Count("Thrower.Update"), 2u);
    EXPECT_EQ(Count("Thrower.LateUpdate"), 1u);
    EXPECT_EQ(Count("Before.LateUpdate"), 4u);
    EXPECT_EQ(Count("After.Update"), 4u);
    EXPECT_EQ(Count("After.LateUpdate"), 4u);
    for (Probe* p : {&before, &thrower, &after}) engine.Destroy(p->object());
    Step();
  }
}

// Re-enabled in the frame it threw, a component is not called again until the next frame;
// a throw in the OnDisable of its disabling is logged and changes nothing.
TEST_F(FrameGuardTest, AComponentThatThrewIsNotRetriedInTheSameFrame) {
  Probe& thrower = Make("Thrower");
  Probe& fixer = Make("Fixer");
  int throws = 0;
  thrower.on["FixedUpdate"] = [&] {
    ++throws;
    throw std::logic_error("fixed failed");
  };
  thrower.on["OnDisable"] = [] { throw std::runtime_error("cleanup failed"); };
  fixer.on["Update"] = [&] { thrower.SetEnabled(true); };
  Step(1, kOneFixedStep);  // starts both
  calls.clear();
  Step(1, 3 * kOneFixedStep);  // three fixed steps
  EXPECT_EQ(throws, 1);
  EXPECT_TRUE(thrower.enabled());  // the fixer turned it back on
  EXPECT_EQ(Only("Thrower."), (CallLog{"Thrower.FixedUpdate", "Thrower.OnDisable", "Thrower.OnEnable"}));
  EXPECT_TRUE(Logged("FixedUpdate of engine::test::Probe on 'Thrower' in scene 'Untitled' threw: fixed failed; the component is disabled"));
  EXPECT_TRUE(Logged("OnDisable of engine::test::Probe on 'Thrower' in scene 'Untitled' threw: cleanup failed"));
  Step(1, kOneFixedStep);  // the next frame tries again
  EXPECT_EQ(throws, 2);
}

// Awake runs when a build scope ends, in a destructor: a throw there must not end the program.
TEST_F(FrameGuardTest, AThrowInAwakeIsLoggedAndTheBuildGoesOn) {
  {
    Engine::BuildScope scope(engine);
    Make("Broken").on["Awake"] = [] { throw std::runtime_error("bad field"); };
    Make("Fine");
  }
  EXPECT_TRUE(Logged("Awake of engine::test::Probe on 'Broken' in scene 'Untitled' threw: bad field; the component is disabled"));
  EXPECT_EQ(Count("Fine.OnEnable"), 1u);
  EXPECT_EQ(Count("Broken.OnEnable"), 0u);
  Step();
  EXPECT_EQ(Count("Fine.Update"), 1u);
  EXPECT_EQ(Count("Broken.Start"), 0u);
}

TEST_F(FrameGuardTest, AFrameInsideAFrameIsRefusedLoudly) {
  Probe& p = Make("P");
  p.on["Update"] = [&] {
    if (Time::frameCount == 1) engine.Frame(kFrame);
  };
  Step();
  EXPECT_TRUE(Logged("Engine::Frame was called from inside a frame; the call is ignored"));
  EXPECT_EQ(Time::frameCount, 1);
  EXPECT_EQ(calls, (CallLog{"P.Awake", "P.OnEnable", "P.Start", "P.Update", "P.LateUpdate"}));
  EXPECT_FALSE(engine.inFrame());
  Step();
  EXPECT_EQ(Count("P.Update"), 2u);
}

// A second engine runs on a clock of its own; the first gets its clock back when it is
// current again, and cannot be stepped while it is not.
TEST_F(FrameGuardTest, ASecondEngineLeavesTheFirstOnesClockAsItWas) {
  Time::timeScale = 0.5f;
  Time::targetFrameRate = 60;
  Step(3);
  const Time::Values mine = Time::Save();
  auto second = std::make_unique<Engine>();
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_EQ(Time::timeScale, 1);
  second->Frame(kFrame);
  second->Frame(kFrame);
  EXPECT_EQ(Time::frameCount, 2);
  engine.Frame(kFrame);
  EXPECT_TRUE(Logged("Engine::Frame was called on an engine that is not the current one; the call is ignored"));
  EXPECT_EQ(Time::frameCount, 2);
  // A third engine, and the second dies first: the first still gets its own clock back.
  auto third = std::make_unique<Engine>();
  third->Frame(kFrame);
  second.reset();
  EXPECT_EQ(Time::frameCount, 1);  // the third is still current, on its clock
  third.reset();
  EXPECT_EQ(&Engine::Current(), &engine);
  EXPECT_EQ(Time::frameCount, mine.frameCount);
  EXPECT_EQ(Time::time, mine.time);
  EXPECT_EQ(Time::timeScale, 0.5f);
  EXPECT_EQ(Time::targetFrameRate, 60);
}

}  // namespace
}  // namespace engine::test
