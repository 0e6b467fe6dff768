/*
 * Pins down when the engine calls component hooks, and when objects, components, routines and
 * scenes come and go. Probes write their hooks into the shared calls list; a test steps the engine
 * and compares that list with the order it expects. Destroying only marks an object, and the
 * teardown comes at the end of a frame, so tests call Step before they check that something is
 * gone. FixedUpdate runs before Start within a frame, which is why a component's first frame shows
 * no FixedUpdate in the expected lists.
 */
#include "core_fixture.h"

#include "engine/core/log.h"

namespace engine::test {
namespace {

// Runs up to its first co_await inside StartRoutine, so RoutineBegin is logged at once and Resume
// once in each later frame. It never returns by itself; only stopping it from outside ends it.
Routine Ticks(Probe& p) {
  p.Record("RoutineBegin");
  for (;;) {
    co_await NextFrame();
    p.Record("Resume");
  }
}

// The loop has no exit, so ended can only turn true through the Guard's destructor, when the
// routine's frame is destroyed. Both references must outlive the routine.
Routine Hold(bool& ended, int& resumes) {
  Guard guard(ended);
  for (;;) {
    co_await NextFrame();
    ++resumes;
  }
}

// The whole frame order, as engine.h states it, over a parent A and its child B, with a
// hook on every step of the engine's systems.
TEST_F(CoreTest, FrameOrderAcrossTwoObjects) {
  // Subscribed last step first: the step decides, not who came first.
  std::vector<Subscription> steps;
  // size_t cannot go below zero, so the loop compares before it decrements: i runs from
  // kFrameStepCount - 1 down to 0 and stops.
  for (size_t i = kFrameStepCount; i-- > 0;) {
    auto step = static_cast<FrameStep>(i);
    // The subscriptions must be kept in steps, as a discarded one would unsubscribe its handler at
    // once. The step is captured by value because the loop variable is gone when the handler runs.
    steps.push_back(engine.OnStep(step, [this, step] { calls.push_back(std::string("step ") + Name(step)); }));
  }
  Probe* a = nullptr;
  {
    // Holds back Awake and OnEnable until the scope closes, which is why "built" comes before them
    // in the expected list.
    Engine::BuildScope scope(engine);
    a = &Make("A");
    Probe& b = Make("B", &a->object());
    a->on["Start"] = [a] { a->StartRoutine(Ticks(*a)); };
    b.on["LateUpdate"] = [&] {
      // Marked during LateUpdate of frame 2, A's tree still sees the draw step of that frame
      // before its teardown, B before its parent A.
      if (Time::frameCount == 2) engine.Destroy(a->object());
    };
    calls.push_back("built");
  }
  calls.push_back("frame 1");
  Step();
  calls.push_back("frame 2");
  Step();
  // Both frames open with these same steps, ahead of the fixed step and the component hooks.
  const CallLog loadAndInput = {"step audio clock", "step scene loads",
                                "step publisher queue", "step pointer sample", "step pointer dispatch"};
  CallLog expected = {"built", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "frame 1"};
  expected.insert(expected.end(), loadAndInput.begin(), loadAndInput.end());
  for (const char* call : {
           // nothing has started yet, so the frame's fixed step calls no one but physics
           "step physics step",
           "A.Start", "A.RoutineBegin", "B.Start",
           "A.Update", "B.Update",
           "A.LateUpdate", "B.LateUpdate",
           "step draw",
           "frame 2"})
    expected.push_back(call);
  expected.insert(expected.end(), loadAndInput.begin(), loadAndInput.end());
  for (const char* call : {
           "A.FixedUpdate", "B.FixedUpdate", "step physics step",
           "A.Update", "B.Update",
           "A.Resume",
           "A.LateUpdate", "B.LateUpdate",
           "step draw",
           "B.OnDisable", "B.OnDestroy", "A.OnDisable", "A.OnDestroy"})
    expected.push_back(call);
  EXPECT_EQ(calls, expected);
  // Ends the step handlers, since otherwise the next frame would still log its steps and calls
  // could not be empty.
  steps.clear();
  calls.clear();
  Step();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(engine.objectCount(), 0u);
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(CoreTest, AwakeOnceAtFirstActivationAndStartOnceBeforeFirstUpdate) {
  // An object can be inactive through its own switch or through a parent's; both must hold back
  // Awake in the same way.
  for (bool viaParent : {false, true}) {
    SCOPED_TRACE(viaParent ? "parent built inactive" : "object built inactive");
    calls.clear();
    SceneObject& holder = engine.CreateObject("holder");
    SceneObject& o = engine.CreateObject("o", &holder.transform());
    SceneObject& switched = viaParent ? holder : o;
    switched.SetActive(false);
    o.AddComponent<Probe>(calls, "P");
    Step(2, kOneFixedStep);
    EXPECT_TRUE(calls.empty());

    // Switching on, off and on again shows that Awake belongs to the first activation only, while
    // OnEnable repeats.
    switched.SetActive(true);
    switched.SetActive(false);
    switched.SetActive(true);
    EXPECT_EQ(calls, (CallLog{"P.Awake", "P.OnEnable", "P.OnDisable", "P.OnEnable"}));

    calls.clear();
    Step(2, kOneFixedStep);
    // Toggling after Start has run brings OnDisable and OnEnable but no second Start, and the
    // frame after it goes straight to FixedUpdate.
    switched.SetActive(false);
    switched.SetActive(true);
    Step(1, kOneFixedStep);
    EXPECT_EQ(calls, (CallLog{"P.Start", "P.Update", "P.LateUpdate",        //
                              "P.FixedUpdate", "P.Update", "P.LateUpdate",  //
                              "P.OnDisable", "P.OnEnable",                  //
                              "P.FixedUpdate", "P.Update", "P.LateUpdate"}));
    // Clears the tree away before the second pass. The teardown calls this logs are dropped by the
    // clear at the top of the loop.
    engine.Destroy(holder);
    Step();
  }
}

// A component added in the middle of a frame gets nothing more that frame, and its
// Start comes before its first FixedUpdate, Update or LateUpdate.
TEST_F(CoreTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Probe& a = Make("A");
  a.on["Update"] = [&] {
    if (Time::frameCount == 1) Make("C");
  };
  Step(2);
  // Awake and OnEnable come at once, inside A's Update in frame 1; the rest belongs to frame 2. No
  // C.FixedUpdate appears because frame 2's fixed step ran before C had started.
  EXPECT_EQ(Only("C."), (CallLog{"C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}));
}

TEST_F(CoreTest, DeactivationDisablesTheSubtreeAndStopsItsRoutines) {
  Probe& parent = Make("P");
  Probe& child = Make("C", &parent.object());
  bool ended = false;
  int resumes = 0;
  child.StartRoutine(Hold(ended, resumes));
  Step(1, kOneFixedStep);
  ASSERT_EQ(resumes, 1);

  calls.clear();
  parent.object().SetActive(false);
  // The routine's frame is torn down inside SetActive, not at the end of a frame.
  EXPECT_TRUE(ended);
  // Deactivation goes parent first, whereas destruction goes children first.
  EXPECT_EQ(calls, (CallLog{"P.OnDisable", "C.OnDisable"}));
  // The child's own switch is untouched; only its effective state follows the parent, so
  // reactivating the parent is enough to bring it back.
  EXPECT_TRUE(child.object().activeSelf());
  EXPECT_FALSE(child.object().activeInHierarchy());
  EXPECT_FALSE(child.isActiveAndEnabled());

  Step(2, kOneFixedStep);
  parent.object().SetActive(true);
  Step(1, kOneFixedStep);
  EXPECT_EQ(calls, (CallLog{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable",  //
                            "P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update",  //
                            "P.LateUpdate", "C.LateUpdate"}));
  EXPECT_EQ(resumes, 1);  // a stopped routine stays stopped
  EXPECT_EQ(engine.routineCount(), 0u);
}

// Logs the value startVel has at the moment Awake runs, to show whether fields set after
// AddComponent arrive in time.
class Configured : public Component {
 public:
  explicit Configured(CallLog& log) : log_(&log) {}
  int startVel = 0;
  void Awake() override { log_->push_back("car.Awake startVel=" + std::to_string(startVel)); }

 private:
  CallLog* log_;
};

TEST_F(CoreTest, ObjectsBuiltInAScopeWakeWhenTheOutermostScopeEnds) {
  Configured* car = nullptr;
  Probe* hidden = nullptr;
  {
    Engine::BuildScope outer(engine);
    Probe& root = Make("Root");
    {
      Engine::BuildScope inner(engine);
      car = &engine.CreateObject("car", &root.object().transform()).AddComponent<Configured>(calls);
      car->startVel = 15;  // builders set fields after AddComponent
    }
    // Closing the inner scope wakes nothing while the outer one is still open.
    EXPECT_FALSE(car->awake());
    hidden = &Make("Hidden");
    // Inactive when the outermost scope ends, so this probe is passed over there and wakes only at
    // the later SetActive(true).
    hidden->object().SetActive(false);
    calls.push_back("end of build");
  }
  EXPECT_EQ(calls, (CallLog{"end of build", "Root.Awake", "Root.OnEnable", "car.Awake startVel=15"}));
  hidden->object().SetActive(true);
  EXPECT_EQ(Only("Hidden."), (CallLog{"Hidden.Awake", "Hidden.OnEnable"}));
}

// K destroys A's tree from its Update in frame 2: A's tree gets no further calls, and is
// torn down at the end of the frame, children first.
TEST_F(CoreTest, DestroyTakesEffectAtFrameEndChildrenFirst) {
  // K is created first, so its Update runs before those of A's tree and can still prevent them in
  // the same frame.
  Probe& k = Make("K");
  Probe& a = Make("A");
  Probe& b = Make("B", &a.object());
  Make("C", &b.object());
  Make("D", &a.object());
  size_t countInLateUpdate = 0;
  k.on["Update"] = [&] {
    if (Time::frameCount == 2) engine.Destroy(a.object());
  };
  k.on["LateUpdate"] = [&] { countInLateUpdate = engine.objectCount(); };
  Step();
  calls.clear();
  Step();
  // K, A, B, C and D all still count during LateUpdate, because marking frees nothing.
  EXPECT_EQ(countInLateUpdate, 5u);
  // The fixed step came before K's Update, so the whole tree still gets FixedUpdate. Teardown then
  // finishes B's branch (C, B) before D, and A comes last.
  EXPECT_EQ(calls, (CallLog{"K.FixedUpdate", "A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "D.FixedUpdate",
                            "K.Update", "K.LateUpdate",  //
                            "C.OnDisable", "C.OnDestroy", "B.OnDisable", "B.OnDestroy",
                            "D.OnDisable", "D.OnDestroy", "A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(engine.objectCount(), 1u);
}

// OnDestroy that destroys and creates more: the destroyed go in the same flush, the
// created ones live on.
TEST_F(CoreTest, OnDestroyMayDestroyAndCreateObjects) {
  Probe& a = Make("A");
  Probe& b = Make("B");
  Probe* made = nullptr;
  a.on["OnDestroy"] = [&] {
    engine.Destroy(b.object());
    made = &Make("Made");
  };
  engine.Destroy(a.object());
  // A single Step must tear down both A and B, although B is only marked while A is being torn
  // down. Made is then the one object left.
  Step();
  EXPECT_EQ(Count("B.OnDestroy"), 1u);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(engine.objectCount(), 1u);
  Step();
  EXPECT_EQ(Count("Made.Update"), 1u);
}

TEST_F(CoreTest, DelayedDestroyCountsScaledTime) {
  Time::timeScale = 0.5f;
  Probe& p = Make("P");
  Ref<SceneObject> ref(p.object());
  // Each frame adds 0.025 * 0.5 = 0.0125 scaled seconds, so 79 frames give 0.9875 and the 80th
  // reaches the delay of 1.
  engine.Destroy(p.object(), 1.0f);
  Step(79);  // 0.9875 scaled seconds
  EXPECT_TRUE(ref != nullptr);
  EXPECT_FALSE(ref->destroyed());
  Step();
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(Count("P.OnDestroy"), 1u);
}

TEST_F(CoreTest, RefTurnsNullAtTheEndOfTheFrameOfDestroy) {
  Probe& p = Make("P");
  Probe& child = Make("Child", &p.object());
  Probe& k = Make("K");
  Ref<SceneObject> object(p.object());
  Ref<Probe> component(p);
  // A Ref to a base class can be made from a Ref to the derived one, and must turn null along with
  // it.
  Ref<Component> base(component);
  Ref<Probe> childComponent(child);
  bool aliveInLateUpdate = false;
  k.on["Update"] = [&] { engine.Destroy(p.object()); };
  k.on["LateUpdate"] = [&] {
    // Until the frame ends a Ref stays usable although destroyed() is already true, so a null
    // check alone does not tell that an object is marked.
    aliveInLateUpdate = object != nullptr && childComponent != nullptr && object->destroyed();
  };
  Step();
  EXPECT_TRUE(aliveInLateUpdate);
  EXPECT_TRUE(object == nullptr);
  EXPECT_TRUE(component == nullptr);
  EXPECT_TRUE(base == nullptr);
  EXPECT_TRUE(childComponent == nullptr);
  EXPECT_FALSE(static_cast<bool>(object));
}

TEST_F(CoreTest, DestroyedComponentGetsNoMoreCallsAndLeavesItsObject) {
  Probe& p = Make("P");
  Ref<SceneObject> object(p.object());
  Ref<Probe> component(p);
  Step();
  calls.clear();
  // Destroys only the component, so the Ref to its object stays valid and the object ends with an
  // empty component list.
  engine.Destroy(p);
  Step();
  EXPECT_EQ(calls, (CallLog{"P.OnDisable", "P.OnDestroy"}));
  EXPECT_TRUE(component == nullptr);
  ASSERT_TRUE(object != nullptr);
  EXPECT_TRUE(object->components().empty());
}

// An object made under a parent that is already being destroyed goes with it, unwoken.
TEST_F(CoreTest, ChildCreatedUnderADestroyedParentGoesWithIt) {
  Probe& p = Make("P");
  engine.Destroy(p.object());
  Probe& late = Make("Late", &p.object());
  EXPECT_TRUE(late.object().destroyed());
  Step();
  // It never woke, so its teardown logs no OnDisable or OnDestroy either.
  EXPECT_EQ(Only("Late."), CallLog{});
  EXPECT_EQ(engine.objectCount(), 0u);
}

// Hooks that move objects while activation walks the tree: no sibling is skipped.
TEST_F(CoreTest, HooksMovingObjectsDuringActivationSkipNoSibling) {
  SceneObject& waking = engine.CreateObject("waking");
  waking.SetActive(false);
  Probe& a = Make("A", &waking);
  Make("B", &waking);
  // A leaves the list of children while the walk over that list is under way; B, the next sibling,
  // must still be reached.
  a.on["Awake"] = [&] { a.transform().SetParent(nullptr); };
  waking.SetActive(true);
  EXPECT_EQ(calls, (CallLog{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

  SceneObject& sleeping = engine.CreateObject("sleeping");
  Probe& c = Make("C", &sleeping);
  Probe& d = Make("D", &sleeping);
  c.on["OnDisable"] = [&] { c.transform().SetParent(nullptr); };
  calls.clear();
  sleeping.SetActive(false);
  // Once moved to the root, C is under an active hierarchy again, so its OnEnable follows inside
  // the same SetActive call. The walk then goes on to D.
  EXPECT_EQ(calls, (CallLog{"C.OnDisable", "C.OnEnable", "D.OnDisable"}));
  EXPECT_TRUE(c.isActiveAndEnabled());
  EXPECT_FALSE(d.isActiveAndEnabled());
  sleeping.SetActive(true);
  EXPECT_EQ(Only("D."), (CallLog{"D.OnDisable", "D.OnEnable"}));
}

// A tree marked for destruction is torn down as marked: moving objects out of it or into
// it is refused.
TEST_F(CoreTest, DestroyedTreeNeitherLosesNorGainsObjects) {
  SceneObject& dying = engine.CreateObject("dying");
  SceneObject& child = engine.CreateObject("child", &dying.transform());
  Probe& outsider = Make("outsider");
  Ref<SceneObject> childRef(child);
  engine.Destroy(dying);
  // The sink has to exist before the refused moves to collect their messages; stderr is silenced
  // only around those two calls.
  log::MemorySink sink;
  log::SetStderr(false);
  child.transform().SetParent(nullptr);
  outsider.transform().SetParent(&dying.transform());
  log::SetStderr(true);
  EXPECT_EQ(child.parent(), &dying);
  EXPECT_EQ(outsider.object().parent(), nullptr);
  EXPECT_EQ(sink.Lines(), (std::vector<std::string>{"cannot move child, which is being destroyed",
                                                    "cannot move outsider under dying, which is being destroyed"}));
  Step();
  EXPECT_TRUE(childRef == nullptr);
  // Only outsider is left: child went down with dying although it was asked to leave.
  EXPECT_EQ(engine.objectCount(), 1u);
  EXPECT_EQ(Count("outsider.OnDestroy"), 0u);
}

TEST_F(CoreTest, UnloadSceneStopsCallsAtOnceAndDestroysAtFrameEnd) {
  Scene& main = engine.CreateScene("Main", 0);
  Scene& level = engine.CreateScene("Level", 1);
  // Lands in Main, before Level is made the active scene, so this probe survives the unload and
  // can watch it.
  Probe& control = Make("Control");
  engine.SetActiveScene(level);
  Probe& car = Make("Car");
  Make("Wheel", &car.object());
  bool ended = false;
  int resumes = 0;
  car.StartRoutine(Hold(ended, resumes));
  Step();
  ASSERT_EQ(resumes, 1);

  bool loadedAfterUnload = true;
  size_t probesFound = 0;
  control.on["Update"] = [&] {
    // Acts in frame 2 only; by a later frame level would refer to a scene that has already left.
    if (Time::frameCount != 2) return;
    engine.UnloadScene(level);
    loadedAfterUnload = level.isLoaded();
    // The search already skips the unloaded scene's probes, so only Control is found although Car
    // and Wheel are not yet torn down.
    probesFound = engine.FindObjectsOfType<Probe>().size();
    EXPECT_EQ(engine.activeScene(), &main);
    EXPECT_EQ(engine.scenes().size(), 2u);  // it leaves at the end of the frame
  };
  calls.clear();
  Step();
  EXPECT_FALSE(loadedAfterUnload);
  EXPECT_EQ(probesFound, 1u);
  // Still 1 from the first frame: the unload in Update came before routines resume, so Hold got no
  // further turn.
  EXPECT_EQ(resumes, 1);
  EXPECT_TRUE(ended);
  EXPECT_EQ(calls, (CallLog{"Control.FixedUpdate", "Car.FixedUpdate", "Wheel.FixedUpdate", "Control.Update",
                            "Control.LateUpdate",  //
                            "Wheel.OnDisable", "Wheel.OnDestroy", "Car.OnDisable", "Car.OnDestroy"}));
  ASSERT_EQ(engine.scenes().size(), 1u);
  EXPECT_EQ(engine.scenes()[0]->name(), "Main");
  EXPECT_EQ(engine.objectCount(), 1u);
}

TEST_F(CoreTest, UnloadedSceneDoesNotStayActive) {
  Scene& level = engine.CreateScene("Level", 1);
  engine.UnloadScene(level);
  // No other scene is loaded to take over, so the active scene becomes null.
  EXPECT_EQ(engine.activeScene(), nullptr);
  engine.SetActiveScene(level);  // too late: it goes at the end of the frame all the same
  // The new object joins the leaving scene and counts as destroyed from the start, so it never
  // wakes and logs nothing.
  Probe& late = Make("late");
  EXPECT_TRUE(late.object().destroyed());
  Step();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(engine.scenes().empty());
  EXPECT_EQ(engine.activeScene(), nullptr);
  // With no scene at all, creating an object brings a new scene named Untitled into being.
  EXPECT_EQ(engine.CreateObject("o").scene().name(), "Untitled");
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// The frame keeps lists of only the components with per-frame hooks; they must follow the
// tree through every change, also under objects that have no such component themselves.
TEST_F(CoreTest, UpdatesFollowSceneOrderAsObjectsComeGoMoveAndActivate) {
  SceneObject& plain = engine.CreateObject("plain");  // no components at all
  Probe& a = Make("A");
  Probe& b = Make("B");
  Probe& c = Make("C", &plain);
  // Runs one whole frame and returns the names of the probes updated in it, in order. Each call
  // therefore also carries out the pending destructions.
  auto updates = [&] {
    calls.clear();
    Step();
    CallLog out;
    for (const auto& call : calls)
      if (call.ends_with(".Update")) out.push_back(call.substr(0, call.find('.')));
    return out;
  };
  // Order follows the tree, not creation: plain is the first root, so its child C comes before A
  // and B.
  EXPECT_EQ(updates(), (CallLog{"C", "A", "B"}));
  Make("D", &a.object());
  // Depth first: D comes right after its parent A and before the next root B.
  EXPECT_EQ(updates(), (CallLog{"C", "A", "D", "B"}));
  c.transform().SetParent(&b.transform());
  EXPECT_EQ(updates(), (CallLog{"A", "D", "B", "C"}));
  b.object().SetActive(false);
  EXPECT_EQ(updates(), (CallLog{"A", "D"}));
  c.transform().SetParent(&plain.transform());  // out of the inactive subtree, under plain again
  b.object().SetActive(true);
  EXPECT_EQ(updates(), (CallLog{"C", "A", "D", "B"}));
  engine.Destroy(a);  // the component only: D stays
  // In this frame A's component is marked but not yet freed; the repeat on the next line covers
  // the frame after it is gone.
  EXPECT_EQ(updates(), (CallLog{"C", "D", "B"}));
  EXPECT_EQ(updates(), (CallLog{"C", "D", "B"}));  // and after it is freed
  // Takes C along, since C was moved back under plain, while E joins at the end under B in the
  // same frame.
  engine.Destroy(plain);
  Make("E", &b.object());
  EXPECT_EQ(updates(), (CallLog{"D", "B", "E"}));
  EXPECT_EQ(updates(), (CallLog{"D", "B", "E"}));
}

}  // namespace
}  // namespace engine::test
