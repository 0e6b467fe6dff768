#pragma once
// The frame loop and the lifecycle of objects and components. One frame, in this order (the
// engine's systems hook into the named FrameSteps; nothing depends on who subscribed first):
//  1. load phase
//     a. FrameStep::AudioClock: the audio clock advances by the frame's real time
//     b. FrameStep::SceneLoads: pending unloads, then loads: build, Awake/OnEnable, loaded event
//     c. FrameStep::PublisherQueue: the publisher's deliveries (rewards, closed panels)
//  2. input phase
//     a. FrameStep::PointerSample: the pointer takes what its driver queued
//     b. FrameStep::PointerDispatch: its events, in order, go to widgets and colliders
//  3. fixed steps while scaled time allows, each: FixedUpdate of started components, then
//     FrameStep::PhysicsStep (the world steps, then collision and trigger enter events)
//  4. Start of components that have not started, then Update of all, in scene order
//  5. routines whose wait is over are resumed, in the order they were started
//  6. LateUpdate
//  7. FrameStep::Draw (window only)
//  8. objects destroyed this frame, and delayed destroys that came due, are destroyed
// Scene order is build order: scenes in load order, each depth-first, components in order.
// Only components that override a per-frame hook are visited; the lists of them are kept
// as objects come, go, activate and deactivate.
//
// An exception from a hook or a routine does not leave the frame: it is logged with the
// object and scene, the component is disabled and its routines stopped, and it gets no
// other per-frame call in that frame. One that escapes a step's hook is logged, and the
// frame goes on with the next step. Frame called from inside a frame is refused with a
// message.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/frame_step.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process; there is one at a time. An engine made while another lives
  // (a test's second engine) is current until it dies; then the newest live one is again.
  // The clock (Time) goes with being current: a new engine starts from a fresh clock, and
  // the engine that is current again gets back its clock as it was.
  static Engine& Current();
  static Engine* CurrentOrNull();

  // Advances one frame by unscaledDelta real seconds. Refused, with a message, from inside
  // a frame (a hook) and on an engine that is not current (it would run on another's clock).
  void Frame(float unscaledDelta);
  bool inFrame() const { return inFrame_; }
  // OnApplicationQuit on every component, then the quit hooks.
  void Quit();

  // Scenes. The first scene created becomes the active one.
  Scene& CreateScene(std::string name, int buildIndex);
  // At once: the scene stops counting as loaded and its objects stop receiving calls;
  // they are destroyed (OnDisable, OnDestroy) at the end of the frame.
  void UnloadScene(Scene& scene);
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* activeScene() const { return activeScene_; }
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }

  // A new root object in the active scene, or a child of parent (in the parent's scene).
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

  // Takes effect at the end of the frame; with a delay, that many scaled seconds later.
  void Destroy(SceneObject& object, float delaySeconds = 0);
  void Destroy(Component& component);

  // Objects created while a build scope lives wake only when the outermost scope ends, so
  // a builder can set every field before Awake sees the object.
  class BuildScope {
   public:
    explicit BuildScope(Engine& e) : e_(e) { ++e_.buildDepth_; }
    ~BuildScope() { e_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& e_;
  };

  // The first component of type T among loaded objects, in scene order. What was destroyed
  // this frame is not found any more.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitLoaded<T>(includeInactive, [&](T* t) { return (found = t) != nullptr; });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitLoaded<T>(includeInactive, [&](T* t) {
      out.push_back(t);
      return false;
    });
    return out;
  }

  // The engine's systems do their work here; the step says where in the frame.
  [[nodiscard]] Subscription OnStep(FrameStep step, std::function<void()> hook) {
    return steps_[static_cast<size_t>(step)].Add(std::move(hook));
  }
  Event<> quitting;

  // Enabled components that joined T's list (Component::ListIn<T>), in the order they were
  // enabled; those destroyed or deactivated this frame are skipped.
  template <class T>
  Registered<T> Enabled() const {
    size_t id = static_cast<size_t>(RegistryIdOf<T>());
    return Registered<T>(id < registries_.size() ? &registries_[id] : nullptr);
  }

  // Calls one of c's hooks the way the frame does (for systems that raise hooks, such as
  // contacts and pointer events): an exception is logged, and c is disabled.
  template <class F>
  void Call(Component& c, const char* hook, F&& call) {
    try {
      call();
    } catch (...) {
      Fault(c, hook);
    }
  }

  size_t routineCount() const;
  size_t objectCount() const;

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  friend class Scene;

  // Frame times are sums of floats; a wait that is due "now" must not slip a frame by rounding.
  static constexpr double kTimeEpsilon = 1e-6;

  struct RoutineSlot {
    Routine::Handle handle;
    Component* owner;
    uint64_t id;
    bool running = false;
    bool stopped = false;
  };
  struct DelayedDestroy {
    Ref<SceneObject> object;
    double due;
  };

  // Calls visit(t) for each live component of type T in scene order until it returns true.
  template <class T, class F>
  void VisitLoaded(bool includeInactive, F&& visit) const {
    for (const auto& scene : scenes_)
      if (scene->isLoaded())
        for (const auto& root : scene->roots())
          if (VisitLive<T>(*root, includeInactive, visit)) return;
  }
  template <class T, class F>
  static bool VisitLive(const SceneObject& o, bool includeInactive, F& visit) {
    if (o.destroyed() || (!includeInactive && !o.activeInHierarchy())) return false;
    for (const auto& c : o.components())
      if (auto* t = SceneObject::As<T>(c.get()); t && !c->destroyed() && visit(t)) return true;
    for (const auto& child : o.children())
      if (VisitLive<T>(*child, includeInactive, visit)) return true;
    return false;
  }

  void EndBuild();
  void Fault(Component& c, const char* hook);  // inside a catch: logs and disables c
  void Raise(FrameStep step);
  void Join(Component& c);   // c is now enabled: into its list
  void Leave(Component& c);  // c is no longer enabled
  template <class F>
  void PerFrame(Component& c, const char* hook, F&& call) {
    if (c.faultFrame_ == Time::frameCount) return;  // threw this frame: not retried
    Call(c, hook, call);
  }
  void Register(SceneObject& object);  // a new object: wake now or when the build ends
  void Wake(SceneObject& root);        // Awake/OnEnable down the active part of the tree
  void WakeComponent(Component& c);
  void ApplyActivation(SceneObject& root);  // after activeSelf or parent changed
  void Reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays);
  static void MarkDestroyed(SceneObject& object);

  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(Component& owner, RoutineHandle handle);
  void StopAllRoutines(Component& owner);
  void Resume(size_t slot);
  void ResumeRoutines();
  void DestroyRoutine(RoutineSlot& slot);

  void RebuildOrder();
  void CollectHooked(SceneObject& o);
  void RunFixedSteps();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroys();
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& c);
  void CollectGone(std::vector<SceneObject*>& out, SceneObject& o) const;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  // Scene order, only components that override the hook; rebuilt when orderDirty_.
  std::vector<Component*> fixed_, update_, late_;
  std::vector<Component*> toStart_;  // not started when the lists were built
  bool orderDirty_ = true;
  bool inFrame_ = false;
  std::array<Event<>, kFrameStepCount> steps_;
  std::vector<ComponentRegistry> registries_;
  Time::Values displacedClock_{};  // the clock of the engine this one displaced as current
  Engine* displaced_ = nullptr;
  int buildDepth_ = 0;
  std::vector<Ref<SceneObject>> built_;
  std::vector<RoutineSlot> routines_;
  uint64_t nextRoutineId_ = 0;
  std::vector<Ref<SceneObject>> toDestroy_;
  std::vector<Ref<Component>> componentsToDestroy_;
  std::vector<DelayedDestroy> delayed_;
  double fixedAccumulator_ = 0;
};

}  // namespace engine
