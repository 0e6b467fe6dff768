// Engine: the frame itself, its steps, the lists of components with per-frame hooks, and
// what happens when a hook throws.
#include "engine/core/engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "engine/core/log.h"

namespace engine {

// The switch has no default, so a compiler that checks enum switches can flag a new step that has
// no name; the "?" after it covers a value outside the enumerators.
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

namespace {
// Gives the dynamic type of the component, since typeid on a polymorphic reference looks at the
// object itself. The demangled buffer is allocated with malloc and belongs to the caller, hence
// std::free; if demangling fails, the mangled name is used.
std::string TypeName(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return out;
}

// Rethrows the exception being handled to read its text, so it may only be called while a catch
// block is active; with no current exception, a bare throw ends the program.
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

// Must be called from inside a catch block, because What() reads the current exception. The first
// fault of a component in a frame stops its routines and disables it; a further one in the same
// frame is only logged.
void Engine::Fault(Component& c, const char* hook) {
  const SceneObject& o = *c.object_;
  bool again = c.faultFrame_ == Time::frameCount;
  log::Error(std::string(hook) + " of " + TypeName(c) + " on '" + o.name + "' in scene '" + o.scene_->name() +
             "' threw: " + What() + (again ? "" : "; the component is disabled"));
  if (again) return;
  // Set before the two calls below, which can run the component's own code: if that throws and
  // comes back here, it counts as a repeat and does not start the shutdown again.
  c.faultFrame_ = Time::frameCount;
  StopAllRoutines(c);
  c.SetEnabled(false);
}

// An exception that leaves the step's Invoke ends that step only; it is logged and the frame goes
// on with the next one.
void Engine::Raise(FrameStep step) {
  try {
    steps_[static_cast<size_t>(step)].Invoke();
  } catch (...) {
    log::Error(std::string("the ") + Name(step) + " step threw: " + What());
  }
}

// ---- the frame ----

void Engine::CollectHooked(SceneObject& o) {
  // A zero hookedBelow_ skips the object's own components as well as its children, so the count
  // has to cover both.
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

// Refills all four lists in one walk: scenes in order, parents before children. That is also the
// order of the calls. The lists hold raw pointers, so a change to the tree has to set orderDirty_
// to be seen by the next pass.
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
// Asked again right before each hook, because an earlier hook in the same pass may have disabled
// the component while the list still names it.
inline bool Live(const Component& c) { return c.isActiveAndEnabled(); }
}  // namespace

void Engine::RunFixedSteps() {
  fixedAccumulator_ += Time::deltaTime;
  float frameDelta = Time::deltaTime;
  // The epsilon lets a step run when rounding leaves the accumulator just short of it. Without the
  // test for a positive step, a step of 0 would subtract nothing and loop forever.
  while (fixedAccumulator_ + kTimeEpsilon >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    // Hooks and physics handlers read the step length as deltaTime; the frame's own value is put
    // back after the loop, for Update.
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
        // Set before the call, so a Start that throws is not tried again.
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
  if (CurrentOrNull() != this) {
    log::Error("Engine::Frame was called on an engine that is not the current one; the call is ignored");
    return;
  }
  inFrame_ = true;
  if (unscaledDelta < 0) unscaledDelta = 0;
  ++Time::frameCount;
  float scale = std::max(0.0f, Time::timeScale);
  Time::unscaledDeltaTime = unscaledDelta;
  Time::unscaledTime += unscaledDelta;
  // The cap applies before the scale: 0.5 real seconds with a maximum of 0.1 and a scale of 2 give
  // 0.2, while unscaledDeltaTime stays 0.5.
  Time::deltaTime = std::min(unscaledDelta, Time::maximumDeltaTime) * scale;
  Time::time += Time::deltaTime;
  // Real time that one fixed step covers: 0.02 at scale 0.5 is 0.04. A scale of 0 would divide by
  // zero, so the plain step is used.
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
  // Comes last because the passes above work through raw component pointers.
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
  // The hooks may destroy other components, so the list is held as weak references and each one is
  // checked again just before its call.
  std::vector<Ref<Component>> alive(all.begin(), all.end());
  for (Ref<Component>& r : alive)
    if (Component* c = r.Get(); c && c->awoken_ && !c->destroyed_ && !c->object_->destroyed_)
      Call(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  quitting.Invoke();
}

}  // namespace engine
