/*
 * Turns changes of the enabled flag into lifecycle hooks and hands routines to the engine with
 * this component as owner.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine& e = engine();
  if (enabled) {
    // An object still in a build is skipped here; EndBuild wakes it later.
    if (object_->activeInHierarchy() && !object_->destroyed() && !object_->pendingWake_) e.WakeComponent(*this);
  } else if (enabledState_) {
    // Cleared before the hook runs, so deactivating the object inside OnDisable does not call it
    // again.
    enabledState_ = false;
    e.Leave(*this);
    e.Call(*this, "OnDisable", [&] { OnDisable(); });
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { engine().StopRoutine(*this, handle); }

void Component::StopAllRoutines() { engine().StopAllRoutines(*this); }

}  // namespace engine
