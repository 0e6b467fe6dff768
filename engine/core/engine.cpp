#include "engine/core/engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

Engine* current = nullptr;
std::vector<Engine*> live;  // in order of construction; current is the newest

// A snapshot of o's children, for walks whose hooks may reparent them.
std::vector<SceneObject*> Children(const SceneObject& o) {
  std::vector<SceneObject*> out;
  out.reserve(o.children().size());
  for (const auto& c : o.children()) out.push_back(c.get());
  return out;
}

// Frame times are sums of floats; a wait that is due "now" must not slip a frame by rounding.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

[[noreturn]] void DeadRefAccess(const char* typeName) {
  std::fprintf(stderr, "fatal: access through a reference to a destroyed %s\n", typeName);
  std::abort();
}

namespace detail {
void BeginWait(Routine::promise_type& p, Routine::WaitKind kind, double seconds) {
  p.wait = kind;
  p.frame = Time::frameCount;
  p.condition = nullptr;
  if (kind == Routine::WaitKind::ScaledUntil) p.until = Time::time + seconds;
  if (kind == Routine::WaitKind::RealUntil) p.until = Time::unscaledTime + seconds;
}
}  // namespace detail

const char* Name(FrameStep step) {
  switch (step) {
    case FrameStep::AudioClock: return "audio clock";
    case FrameStep::SceneLoads: return "scene loads";
    case FrameStep::PublisherQueue: return "publisher queue";
    case FrameStep::PointerSample: return "pointer sample";
    case FrameStep::PointerDispatch: return "pointer dispatch";
    case FrameStep::PhysicsStep: return "physics step";
    case FrameStep::Draw: return "draw";
  }
  return "?";
}

namespace detail {
int NextRegistryId() {
  static int next = 0;
  return next++;
}
bool Listed(const Component& c) { return c.isActiveAndEnabled(); }
}  // namespace detail

Engine::Engine() {
  if (current) {
    displaced_ = current;
    displacedClock_ = Time::Save();
  }
  Time::Reset();
  live.push_back(this);
  current = this;
}

Engine::~Engine() {
  // Routine frames may hold references into components: they go first. By index, and each
  // slot emptied before its frame dies, since a local's destructor may call back in.
  for (size_t i = 0; i < routines_.size(); ++i)
    if (Routine::Handle h = std::exchange(routines_[i].handle, nullptr)) h.destroy();
  routines_.clear();
  scenes_.clear();
  // Whoever this engine displaced gets its clock back when it is current again; if another
  // engine displaced this one meanwhile, that one takes over the debt.
  for (Engine* e : live)
    if (e->displaced_ == this) {
      e->displaced_ = displaced_;
      e->displacedClock_ = displacedClock_;
    }
  bool wasCurrent = current == this;
  std::erase(live, this);
  current = live.empty() ? nullptr : live.back();
  if (wasCurrent && current && current == displaced_) Time::Restore(displacedClock_);
}

Engine& Engine::Current() {
  if (!current) {
    std::fprintf(stderr, "fatal: no engine\n");
    std::abort();
  }
  return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

namespace {
std::string TypeName(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return out;
}

std::string What() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is no std::exception";
  }
}
}  // namespace

void Engine::Fault(Component& c, const char* hook) {
  const SceneObject& o = *c.object_;
  bool again = c.faultFrame_ == Time::frameCount;
  log::Error(std::string(hook) + " of " + TypeName(c) + " on '" + o.name + "' in scene '" + o.scene_->name() +
             "' threw: " + What() + (again ? "" : "; the component is disabled"));
  if (again) return;
  c.faultFrame_ = Time::frameCount;
  StopAllRoutines(c);
  c.SetEnabled(false);
}

void Engine::Raise(FrameStep step) {
  try {
    steps_[static_cast<size_t>(step)].Invoke();
  } catch (...) {
    log::Error(std::string("the ") + Name(step) + " step threw: " + What());
  }
}

void Engine::Join(Component& c) {
  if (c.registry_ < 0) return;
  auto id = static_cast<size_t>(c.registry_);
  if (id >= registries_.size()) registries_.resize(id + 1);
  registries_[id].Join(&c, c.registrySlot_);
}

void Engine::Leave(Component& c) {
  if (c.registry_ >= 0 && static_cast<size_t>(c.registry_) < registries_.size())
    registries_[static_cast<size_t>(c.registry_)].Leave(c.registrySlot_);
}

Scene& Engine::CreateScene(std::string name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
  Scene& s = *scenes_.back();
  if (!activeScene_) activeScene_ = &s;
  orderDirty_ = true;
  return s;
}

void Engine::UnloadScene(Scene& scene) {
  if (!scene.loaded_) return;
  scene.loaded_ = false;
  for (auto& root : scene.roots_) Destroy(*root);
  if (activeScene_ == &scene) {
    activeScene_ = nullptr;
    for (auto& s : scenes_)
      if (s->loaded_) {
        activeScene_ = s.get();
        break;
      }
  }
  orderDirty_ = true;
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
  if (!parent) {
    if (!activeScene_) CreateScene("Untitled", -1);
    return activeScene_->CreateObject(std::move(name));
  }
  SceneObject& p = parent->object();
  p.children_.push_back(std::make_unique<SceneObject>(*p.scene_, std::move(name)));
  SceneObject& o = *p.children_.back();
  o.parent_ = &p;
  o.activeInHierarchy_ = p.activeInHierarchy_;
  o.destroyed_ = p.destroyed_;  // goes with a parent that is being destroyed, unwoken
  Register(o);
  return o;
}

void Engine::Register(SceneObject& o) {
  if (buildDepth_ > 0) {
    o.pendingWake_ = true;
    built_.emplace_back(&o);
  }
}

void Engine::EndBuild() {
  if (--buildDepth_ > 0) return;
  std::vector<Ref<SceneObject>> built;
  built.swap(built_);
  // Wake from the topmost objects of the build, so parents wake before their children.
  std::vector<SceneObject*> tops;
  for (auto& r : built) {
    SceneObject* o = r.Get();
    if (o && (!o->parent_ || !o->parent_->pendingWake_)) tops.push_back(o);
  }
  for (auto& r : built)
    if (SceneObject* o = r.Get()) o->pendingWake_ = false;
  for (SceneObject* o : tops) Wake(*o);
}

void Engine::Wake(SceneObject& o) {
  if (buildDepth_ > 0) {
    if (!o.pendingWake_) {
      o.pendingWake_ = true;
      built_.emplace_back(&o);
    }
    return;
  }
  if (!o.activeInHierarchy_ || o.destroyed_) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    WakeComponent(*o.components_[i]);
    if (!o.activeInHierarchy_) return;  // a hook deactivated it
  }
  // A child's Awake may move it elsewhere: walk the children as they were.
  for (SceneObject* child : Children(o)) Wake(*child);
}

void Engine::WakeComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Call(c, "Awake", [&] { c.Awake(); });
  }
  if (c.enabled_ && !c.enabledState_ && !c.destroyed_ && c.object_->activeInHierarchy_ && !c.object_->destroyed_) {
    c.enabledState_ = true;
    Join(c);
    Call(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void Engine::ApplyActivation(SceneObject& root) {
  bool before = root.activeInHierarchy_;
  bool parentActive = !root.parent_ || root.parent_->activeInHierarchy_;
  // Flags first, for the whole subtree, so hooks see a consistent hierarchy.
  struct Walk {
    static void Set(SceneObject& o, bool parentActive) {
      o.activeInHierarchy_ = o.activeSelf_ && parentActive;
      for (auto& c : o.children_) Set(*c, o.activeInHierarchy_);
    }
  };
  Walk::Set(root, parentActive);
  if (root.hookedBelow_ > 0) orderDirty_ = true;
  if (before == root.activeInHierarchy_) return;
  if (root.activeInHierarchy_) {
    Wake(root);
    return;
  }
  // Everything below that was active before had activeSelf set all the way down.
  struct Disable {
    static void Run(Engine& e, SceneObject& o) {
      if (o.activeInHierarchy_) return;  // a hook moved or reactivated it meanwhile
      for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.enabledState_) {
          c.enabledState_ = false;
          e.Leave(c);
          e.Call(c, "OnDisable", [&] { c.OnDisable(); });
          if (o.activeInHierarchy_) return;
        }
        e.StopAllRoutines(c);
      }
      for (SceneObject* child : Children(o))
        if (child->activeSelf_) Run(e, *child);
    }
  };
  Disable::Run(*this, root);
}

void Engine::Reparent(SceneObject& o, SceneObject* parent, bool worldPositionStays) {
  if (o.parent_ == parent) return;
  if (parent && parent->transform_.IsChildOf(o.transform_)) {
    log::Error("cannot make " + o.name + " a child of its own descendant " + parent->name);
    return;
  }
  // A tree that is being destroyed is torn down as it was marked: nothing leaves it (it
  // would linger marked but never freed), nothing joins it (it would be freed unannounced).
  if (o.destroyed_) {
    log::Error("cannot move " + o.name + ", which is being destroyed");
    return;
  }
  if (parent && parent->destroyed_) {
    log::Error("cannot move " + o.name + " under " + parent->name + ", which is being destroyed");
    return;
  }
  glm::vec3 pos = o.transform_.position();
  glm::quat rot = o.transform_.rotation();
  glm::vec3 scale = o.transform_.lossyScale();

  auto& from = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &o; });
  std::unique_ptr<SceneObject> owned = std::move(*it);
  from.erase(it);
  const int hooked = static_cast<int>(o.hookedBelow_);
  if (o.parent_ && hooked) o.parent_->AddHooked(-hooked);
  if (parent && hooked) parent->AddHooked(hooked);
  if (hooked) orderDirty_ = true;

  Scene* scene = parent ? parent->scene_ : o.scene_;
  (parent ? parent->children_ : scene->roots_).push_back(std::move(owned));
  o.parent_ = parent;
  if (scene != o.scene_) {
    struct SetScene {
      static void Run(SceneObject& x, Scene* s) {
        x.scene_ = s;
        for (auto& c : x.children_) Run(*c, s);
      }
    };
    SetScene::Run(o, scene);
  }
  if (worldPositionStays) {
    o.transform_.SetPosition(pos);
    o.transform_.SetRotation(rot);
    glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
    o.transform_.SetLocalScale(scale / ps);
  }
  ApplyActivation(o);
}

void Engine::Destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds > 0) {
    delayed_.push_back({Ref<SceneObject>(object), Time::time + delaySeconds});
    return;
  }
  if (object.destroyed_) return;
  MarkDestroyed(object);
  toDestroy_.emplace_back(object);
}

void Engine::MarkDestroyed(SceneObject& o) {
  o.destroyed_ = true;
  for (auto& c : o.children_) MarkDestroyed(*c);
}

void Engine::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  componentsToDestroy_.emplace_back(component);
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.object_->activeInHierarchy_ || owner.object_->destroyed_ || owner.destroyed_) {
    log::Error("Routine couldn't be started because the object '" + owner.object_->name + "' is inactive");
    h.destroy();
    return {};
  }
  routines_.push_back({h, &owner, ++nextRoutineId_});
  RoutineHandle handle{nextRoutineId_};
  Resume(routines_.size() - 1);
  return handle;
}

void Engine::Resume(size_t i) {
  Routine::Handle h = routines_[i].handle;
  routines_[i].running = true;
  h.promise().wait = Routine::WaitKind::None;
  h.resume();
  RoutineSlot& s = routines_[i];  // the vector may have grown while the routine ran
  s.running = false;
  if (std::exception_ptr error = h.promise().error) {
    Component* owner = s.owner;
    DestroyRoutine(s);
    try {
      std::rethrow_exception(error);
    } catch (...) {
      Fault(*owner, "a routine");
    }
    return;
  }
  if (h.done() || s.stopped) DestroyRoutine(s);
}

void Engine::DestroyRoutine(RoutineSlot& s) {
  Routine::Handle h = s.handle;
  s.handle = nullptr;
  s.stopped = true;
  if (h) h.destroy();  // runs the destructors of the routine's locals
}

void Engine::StopRoutine(Component& owner, RoutineHandle handle) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot& s = routines_[i];
    if (s.id != handle.id || s.owner != &owner || !s.handle) continue;
    if (s.running) s.stopped = true;  // it is finished off when it next suspends
    else DestroyRoutine(s);
    return;
  }
}

void Engine::StopAllRoutines(Component& owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].owner != &owner || !routines_[i].handle) continue;
    if (routines_[i].running) routines_[i].stopped = true;
    else DestroyRoutine(routines_[i]);
  }
}

void Engine::ResumeRoutines() {
  size_t count = routines_.size();  // routines started during this pass wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    RoutineSlot& s = routines_[i];
    if (!s.handle || s.stopped || s.running) continue;
    if (s.owner->destroyed()) continue;  // no more calls; it is stopped at the end of the frame
    if (s.owner->faultFrame_ == Time::frameCount) continue;
    Routine::promise_type& p = s.handle.promise();
    bool ready = false;
    if (Time::frameCount > p.frame) {
      switch (p.wait) {
        case Routine::WaitKind::ScaledUntil: ready = Time::time + kTimeEpsilon >= p.until; break;
        case Routine::WaitKind::RealUntil: ready = Time::unscaledTime + kTimeEpsilon >= p.until; break;
        case Routine::WaitKind::Condition: ready = !p.condition || p.condition(); break;
        case Routine::WaitKind::NextFrame:
        case Routine::WaitKind::None: ready = true; break;
      }
    }
    if (ready) Resume(i);
  }
  std::erase_if(routines_, [](const RoutineSlot& s) { return !s.handle; });
}

size_t Engine::routineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) {
    return s.handle && !s.stopped;
  }));
}

size_t Engine::objectCount() const {
  struct Count {
    static size_t Run(const SceneObject& o) {
      size_t n = 1;
      for (auto& c : o.children()) n += Run(*c);
      return n;
    }
  };
  size_t n = 0;
  for (auto& s : scenes_)
    for (auto& r : s->roots()) n += Count::Run(*r);
  return n;
}

// ---- the frame ----

void Engine::CollectHooked(SceneObject& o) {
  if (!o.activeInHierarchy_ || o.destroyed_ || o.hookedBelow_ == 0) return;
  for (auto& owned : o.components_) {
    Component* c = owned.get();
    if (!c->hooks_) continue;
    if (c->hooks_ & Component::kFixedUpdate) fixed_.push_back(c);
    if (c->hooks_ & Component::kUpdate) update_.push_back(c);
    if (c->hooks_ & Component::kLateUpdate) late_.push_back(c);
    if (!c->started_) toStart_.push_back(c);
  }
  for (auto& child : o.children_) CollectHooked(*child);
}

void Engine::RebuildOrder() {
  if (!orderDirty_) return;
  orderDirty_ = false;
  fixed_.clear();
  update_.clear();
  late_.clear();
  toStart_.clear();
  for (auto& s : scenes_)
    if (s->loaded_)
      for (auto& r : s->roots_) CollectHooked(*r);
}

namespace {
inline bool Live(const Component& c) { return c.isActiveAndEnabled(); }
}  // namespace

void Engine::RunFixedSteps() {
  fixedAccumulator_ += Time::deltaTime;
  float frameDelta = Time::deltaTime;
  while (fixedAccumulator_ + kTimeEpsilon >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::inFixedTimeStep = true;
    RebuildOrder();
    // Only started components: Start comes before any other per-frame call. By index and
    // to the count at the start: the list is only rebuilt between passes.
    for (size_t i = 0, n = fixed_.size(); i < n; ++i) {
      Component& c = *fixed_[i];
      if (c.started_ && Live(c)) PerFrame(c, "FixedUpdate", [&] { c.FixedUpdate(); });
    }
    Raise(FrameStep::PhysicsStep);
    Time::inFixedTimeStep = false;
  }
  Time::deltaTime = frameDelta;
}

void Engine::RunUpdates() {
  RebuildOrder();
  if (!toStart_.empty()) {
    for (size_t i = 0, n = toStart_.size(); i < n; ++i) {
      Component& c = *toStart_[i];
      if (!c.started_ && Live(c)) {
        c.started_ = true;
        PerFrame(c, "Start", [&] { c.Start(); });
      }
    }
    // A component disabled now starts when it is enabled; the list keeps it until then.
    // What Start built or destroyed made the lists dirty; they are rebuilt before use.
    if (!orderDirty_) std::erase_if(toStart_, [](const Component* c) { return c->started_; });
  }
  for (size_t i = 0, n = update_.size(); i < n; ++i) {
    Component& c = *update_[i];
    if (c.started_ && Live(c)) PerFrame(c, "Update", [&] { c.Update(); });
  }
}

void Engine::RunLateUpdates() {
  RebuildOrder();
  for (size_t i = 0, n = late_.size(); i < n; ++i) {
    Component& c = *late_[i];
    if (c.started_ && Live(c)) PerFrame(c, "LateUpdate", [&] { c.LateUpdate(); });
  }
}

void Engine::Frame(float unscaledDelta) {
  if (inFrame_) {
    log::Error("Engine::Frame was called from inside a frame; the call is ignored");
    return;
  }
  if (current != this) {
    log::Error("Engine::Frame was called on an engine that is not the current one; the call is ignored");
    return;
  }
  inFrame_ = true;
  if (unscaledDelta < 0) unscaledDelta = 0;
  ++Time::frameCount;
  float scale = std::max(0.0f, Time::timeScale);
  Time::unscaledDeltaTime = unscaledDelta;
  Time::unscaledTime += unscaledDelta;
  Time::deltaTime = std::min(unscaledDelta, Time::maximumDeltaTime) * scale;
  Time::time += Time::deltaTime;
  Time::fixedUnscaledDeltaTime = scale > 0 ? Time::fixedDeltaTime / scale : Time::fixedDeltaTime;

  Raise(FrameStep::AudioClock);
  Raise(FrameStep::SceneLoads);
  Raise(FrameStep::PublisherQueue);
  Raise(FrameStep::PointerSample);
  Raise(FrameStep::PointerDispatch);
  RunFixedSteps();
  RunUpdates();
  ResumeRoutines();
  RunLateUpdates();
  Raise(FrameStep::Draw);
  FlushDestroys();
  inFrame_ = false;
}

void Engine::Quit() {
  // Every awake component of the active part of the loaded scenes, in scene order.
  std::vector<Component*> all;
  struct Walk {
    static void Run(std::vector<Component*>& out, SceneObject& o) {
      if (!o.activeInHierarchy_ || o.destroyed_) return;
      for (auto& c : o.components_) out.push_back(c.get());
      for (auto& c : o.children_) Run(out, *c);
    }
  };
  for (auto& s : scenes_)
    if (s->loaded_)
      for (auto& r : s->roots_) Walk::Run(all, *r);
  std::vector<Ref<Component>> alive(all.begin(), all.end());
  for (Ref<Component>& r : alive)
    if (Component* c = r.Get(); c && c->awoken_ && !c->destroyed_ && !c->object_->destroyed_)
      Call(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  quitting.Invoke();
}

// ---- destruction ----

void Engine::CollectGone(std::vector<SceneObject*>& out, SceneObject& o) const {
  for (auto& c : o.children_) CollectGone(out, *c);
  out.push_back(&o);
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.enabledState_) {
    c.enabledState_ = false;
    Leave(c);
    Call(c, "OnDisable", [&] { c.OnDisable(); });
  }
  StopAllRoutines(c);
  if (c.awoken_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
}

void Engine::DestroyNow(SceneObject& object) {
  std::vector<SceneObject*> gone;  // children first
  CollectGone(gone, object);
  for (SceneObject* o : gone)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      c.destroyed_ = true;
      DestroyComponentNow(c);
    }
  auto& from = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object; });
  if (it == from.end()) return;
  if (object.hookedBelow_ > 0) {
    orderDirty_ = true;  // the lists point into what is freed now
    if (object.parent_) object.parent_->AddHooked(-static_cast<int>(object.hookedBelow_));
  }
  from.erase(it);
}

void Engine::FlushDestroys() {
  for (size_t i = 0; i < delayed_.size();) {
    SceneObject* o = delayed_[i].object.Get();
    if (!o || o->destroyed_) {
      delayed_.erase(delayed_.begin() + static_cast<ptrdiff_t>(i));
    } else if (Time::time + kTimeEpsilon >= delayed_[i].due) {
      delayed_.erase(delayed_.begin() + static_cast<ptrdiff_t>(i));
      Destroy(*o);
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!toDestroy_.empty() || !componentsToDestroy_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(componentsToDestroy_);
    for (auto& r : comps) {
      Component* c = r.Get();
      if (!c || c->object_->destroyed_) continue;  // goes with its object
      DestroyComponentNow(*c);
      if (c->hooks_) {
        c->object_->AddHooked(-1);
        orderDirty_ = true;
      }
      auto& list = c->object_->components_;
      std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    }
    std::vector<Ref<SceneObject>> objs;
    objs.swap(toDestroy_);
    for (auto& r : objs)
      if (SceneObject* o = r.Get()) DestroyNow(*o);
  }
  for (ComponentRegistry& r : registries_) r.Compact([](Component* c, uint32_t slot) { c->registrySlot_ = slot; });
  std::erase_if(scenes_, [this](const auto& s) {
    if (s->loaded_ || !s->roots_.empty()) return false;
    if (activeScene_ == s.get()) activeScene_ = nullptr;  // made active again after its unload
    return true;
  });
}

}  // namespace engine
