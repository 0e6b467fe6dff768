#pragma once
// The frame loop and the lifecycle of objects and components. One frame, in this order:
//  1. load phase (pending scene loads finish: build, Awake/OnEnable, then the loaded event)
//  2. input phase (the pointer is sampled)
//  3. fixed steps while scaled time allows: FixedUpdate, then the physics step hooks
//  4. Start of components that have not started, then Update of all, in scene order
//  5. routines whose wait is over are resumed
//  6. LateUpdate
//  7. draw phase (window only)
//  8. objects destroyed this frame, and delayed destroys that came due, are destroyed
// Scene order is build order: scenes in load order, each depth-first, components in order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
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
  static Engine& Current();
  static Engine* CurrentOrNull();

  // Advances one frame by unscaledDelta real seconds.
  void Frame(float unscaledDelta);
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

  // Hooks for the other engine systems, raised at their place in the frame.
  Event<> loadPhase;
  Event<> inputPhase;
  Event<float> physicsStep;  // after FixedUpdate, with the fixed step
  Event<> drawPhase;
  Event<> quitting;

  size_t routineCount() const;
  size_t objectCount() const;

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  friend class Scene;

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
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed() && visit(t)) return true;
    for (const auto& child : o.children())
      if (VisitLive<T>(*child, includeInactive, visit)) return true;
    return false;
  }

  void EndBuild();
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
  void RunFixedSteps();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroys();
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& c);
  void CollectGone(std::vector<SceneObject*>& out, SceneObject& o) const;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  std::vector<Component*> order_;
  bool orderDirty_ = true;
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
