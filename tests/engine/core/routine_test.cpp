/*
 * Checks the coroutines that a component starts, from their first run to their end. Small
 * coroutines report their progress through references to a test's variables, while Step() moves
 * the frames on, so that counts, frame numbers and call logs can be compared with the frame in
 * which a thing must happen. The cases cover the waits, stopping from outside and from within,
 * routines that start others, and objects that are inactive or destroyed. Because the references
 * point into a test's stack, a routine must not resume once those variables are gone.
 */
#include "core_fixture.h"

#include "engine/core/log.h"

namespace engine::test {
namespace {

// The start sets 1, the first resumption 2 and the second 3.
Routine Stages(int& stage) {
  stage = 1;
  co_await NextFrame();
  stage = 2;
  co_await NextFrame();
  stage = 3;
}

// The wait is taken by value so that it lives in the coroutine frame; a reference to the caller's
// temporary would dangle after the first suspension. resumedAt stays a reference and must outlive
// the routine.
template <class Wait>
Routine WaitThen(Wait wait, int64_t& resumedAt) {
  co_await wait;
  resumedAt = Time::frameCount;
}

// Loops without end, so ended can only turn true when a stop destroys the coroutine frame and the
// guard in it. The first run is not counted in resumes.
Routine Hold(bool& ended, int& resumes) {
  Guard guard(ended);
  for (;;) {
    co_await NextFrame();
    ++resumes;
  }
}

TEST_F(CoreTest, RoutineRunsAtOnceUpToItsFirstWait) {
  Probe& p = Make("P");
  int stage = 0;
  RoutineHandle h = p.StartRoutine(Stages(stage));
  EXPECT_TRUE(h);
  EXPECT_EQ(stage, 1);
  EXPECT_EQ(engine.routineCount(), 1u);
  Step();
  EXPECT_EQ(stage, 2);
  Step();
  EXPECT_EQ(stage, 3);
  // The step that runs the body to its end also takes the routine off the count.
  EXPECT_EQ(engine.routineCount(), 0u);
}

// Each row says how many frames of 1/40 s after its start a routine resumes, -1 for
// never within 10 s of real time.
TEST_F(CoreTest, WaitsResumeInTheFrameTheirTimeComes) {
  struct Case {
    const char* name;
    float timeScale;
    std::function<Routine(int64_t&)> start;
    int64_t frame;
  };
  // A frame adds 0.025 s of real time. At scale 0.5 that is 0.0125 scaled seconds, so one scaled
  // second takes 80 frames, and at 0.1 it takes 400, the last frame the loop below allows. Real
  // waits ignore the scale and take 40 frames even at 0.
  const Case cases[] = {
      {"next frame", 1, [](int64_t& at) { return WaitThen(NextFrame(), at); }, 1},
      {"zero seconds", 1, [](int64_t& at) { return WaitThen(WaitSeconds(0), at); }, 1},
      {"1 scaled s", 1, [](int64_t& at) { return WaitThen(WaitSeconds(1), at); }, 40},
      {"1 scaled s at half speed", 0.5f, [](int64_t& at) { return WaitThen(WaitSeconds(1), at); }, 80},
      {"1 scaled s at a tenth", 0.1f, [](int64_t& at) { return WaitThen(WaitSeconds(1), at); }, 400},
      {"1 scaled s frozen", 0, [](int64_t& at) { return WaitThen(WaitSeconds(1), at); }, -1},
      {"1 real s at half speed", 0.5f, [](int64_t& at) { return WaitThen(WaitRealSeconds(1), at); }, 40},
      {"1 real s frozen", 0, [](int64_t& at) { return WaitThen(WaitRealSeconds(1), at); }, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Time::timeScale = c.timeScale;
    Probe& p = Make("P");
    const int64_t start = Time::frameCount;
    int64_t resumedAt = -1;
    p.StartRoutine(c.start(resumedAt));
    for (int i = 0; i < 400 && resumedAt < 0; ++i) Step();
    EXPECT_EQ(resumedAt < 0 ? -1 : resumedAt - start, c.frame);
    // The frozen case is still waiting here and refers to this iteration's resumedAt; destroying
    // its object keeps it from being resumed later.
    engine.Destroy(p.object());
  }
}

TEST_F(CoreTest, WaitUntilResumesInTheFirstFrameTheConditionHolds) {
  Probe& p = Make("P");
  bool go = false;
  int checks = 0;
  int64_t resumedAt = -1;
  // The comma counts each evaluation and then returns go. Starting the routine does not evaluate
  // it, so three steps give three checks, and none follow once it has held.
  p.StartRoutine(WaitThen(WaitUntil([&] { return ++checks, go; }), resumedAt));
  Step(3);
  EXPECT_EQ(resumedAt, -1);
  EXPECT_EQ(checks, 3);  // once a frame
  go = true;
  Step();
  EXPECT_EQ(resumedAt, 4);
  Step();
  EXPECT_EQ(checks, 4);
}

TEST_F(CoreTest, StoppingRoutinesDestroysTheirLocals) {
  Probe& p = Make("P");
  Probe& other = Make("Other");
  bool endedA = false, endedB = false, endedOther = false;
  int resumesA = 0, resumesB = 0, resumesOther = 0;
  RoutineHandle a = p.StartRoutine(Hold(endedA, resumesA));
  p.StartRoutine(Hold(endedB, resumesB));
  other.StartRoutine(Hold(endedOther, resumesOther));
  Step();

  p.StopRoutine(a);
  EXPECT_TRUE(endedA);
  EXPECT_FALSE(endedB);
  other.StopRoutine(a);  // not its routine; and A is gone anyway
  p.StopRoutine(a);
  Step();
  EXPECT_EQ(resumesA, 1);
  EXPECT_EQ(resumesB, 2);

  p.StopAllRoutines();
  EXPECT_TRUE(endedB);
  EXPECT_FALSE(endedOther);  // only the component's own routines
  Step();
  EXPECT_EQ(resumesB, 2);
  EXPECT_EQ(resumesOther, 3);
  EXPECT_EQ(engine.routineCount(), 1u);
  other.StopAllRoutines();  // its local refers to this test's stack
  EXPECT_TRUE(endedOther);
}

// The handle is passed by pointer because StartRoutine returns it only after the first run has
// reached a wait. A routine can therefore name its own handle only once it has been resumed.
Routine StopsItself(Probe& p, bool& ended, bool& ranOn, bool onFirstRun, const RoutineHandle* self) {
  Guard guard(ended);
  if (!onFirstRun) co_await NextFrame();
  if (self) p.StopRoutine(*self);
  else p.StopAllRoutines();
  ranOn = true;  // the body runs on to its next wait
  co_await NextFrame();
  // Reached only if the stop did not take effect, so ranOn staying true shows that the wait above
  // was the end.
  ranOn = false;
}

TEST_F(CoreTest, RoutineStoppingItselfIsSafe) {
  struct Case {
    const char* name;
    bool onFirstRun;
    bool byHandle;
  };
  for (const Case c : {Case{"StopAllRoutines on its first run", true, false},
                       Case{"StopAllRoutines when resumed", false, false},
                       Case{"StopRoutine of its own handle when resumed", false, true}}) {
    SCOPED_TRACE(c.name);
    Probe& p = Make("P");
    bool ended = false, ranOn = false, siblingEnded = false;
    int siblingResumes = 0;
    p.StartRoutine(Hold(siblingEnded, siblingResumes));
    RoutineHandle self;
    self = p.StartRoutine(StopsItself(p, ended, ranOn, c.onFirstRun, c.byHandle ? &self : nullptr));
    Step(3);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(ranOn);
    // Stopping by handle spares the sibling, which leaves one routine; StopAllRoutines ends both.
    EXPECT_EQ(siblingEnded, !c.byHandle);
    EXPECT_EQ(engine.routineCount(), c.byHandle ? 1u : 0u);
    engine.Destroy(p.object());
    Step();
  }
}

Routine Inner(CallLog& log, int n) {
  log.push_back("inner " + std::to_string(n) + " begins");
  co_await NextFrame();
  log.push_back("inner " + std::to_string(n) + " resumes");
}

Routine Outer(Probe& p, CallLog& log) {
  log.push_back("outer begins");
  co_await NextFrame();
  for (int n = 0; n < 3; ++n) p.StartRoutine(Inner(log, n));  // the routine list grows under it
  log.push_back("outer goes on");
  co_await NextFrame();
  log.push_back("outer resumes");
}

TEST_F(CoreTest, RoutineStartingAnother) {
  Probe& p = Make("P");
  CallLog log;
  p.StartRoutine(Outer(p, log));
  Step(3);
  // The rows are the start, the first frame and the second. An inner routine runs up to its wait
  // inside StartRoutine, before the outer one goes on, and is not resumed again in that same
  // frame. After that, routines resume in the order they were started.
  EXPECT_EQ(log, (CallLog{"outer begins",                                                   //
                          "inner 0 begins", "inner 1 begins", "inner 2 begins", "outer goes on",  //
                          "outer resumes", "inner 0 resumes", "inner 1 resumes", "inner 2 resumes"}));
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(CoreTest, InactiveObjectCannotStartRoutines) {
  Probe& p = Make("P");
  p.object().SetActive(false);
  log::MemorySink sink;
  log::SetStderr(false);
  int stage = 0;
  EXPECT_FALSE(p.StartRoutine(Stages(stage)));
  // Creating the Routine object must not run its body: Stages sets 1 first thing, so 0 shows that
  // it never began.
  EXPECT_EQ(stage, 0);
  log::SetStderr(true);
  EXPECT_TRUE(sink.Contains("couldn't be started because the object 'P' is inactive"));
  EXPECT_EQ(engine.routineCount(), 0u);
}

// Destroy takes effect at the end of the frame, but the object's routines are not
// resumed in between.
TEST_F(CoreTest, RoutinesOfADestroyedObjectAreNotResumed) {
  Probe& k = Make("K");
  Probe& p = Make("P");
  bool ended = false;
  int resumes = 0;
  p.StartRoutine(Hold(ended, resumes));
  // Frame 1 resumes the routine once. In frame 2 this Update comes before the routines' turn, so
  // the count stays at 1.
  k.on["Update"] = [&] {
    if (Time::frameCount == 2) engine.Destroy(p.object());
  };
  Step(2);
  EXPECT_EQ(resumes, 1);
  EXPECT_TRUE(ended);
  EXPECT_EQ(engine.routineCount(), 0u);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

Routine Forever() {
  for (;;) co_await NextFrame();
}

// A local whose destructor starts a routine: stopping, and tearing the engine down, go on
// safely while the routine list grows. The sanitizer run is what catches a fault here.
struct Restarter {
  Probe* p;
  ~Restarter() { p->StartRoutine(Forever()); }
};

// Never returns, so r is destroyed only together with the coroutine frame, and that is when its
// destructor starts the new routine.
Routine RestartsWhenStopped(Probe& p) {
  Restarter r{&p};
  for (;;) co_await NextFrame();
}

TEST_F(CoreTest, RoutineLocalStartingARoutineWhileStopped) {
  Probe& p = Make("P");
  p.StartRoutine(RestartsWhenStopped(p));
  p.StopAllRoutines();
  EXPECT_EQ(engine.routineCount(), 0u);  // the one started meanwhile was stopped too
  p.StartRoutine(RestartsWhenStopped(p));
  Step();
}  // the engine's destructor stops the last one

}  // namespace
}  // namespace engine::test
