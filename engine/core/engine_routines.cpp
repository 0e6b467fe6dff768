// Engine: starting, resuming and stopping routines.
#include "engine/core/engine.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace detail {
// Records when the wait began and when it may end: 0.5 scaled seconds begun at time 10 give until
// = 10.5. The old condition is dropped here, so WaitUntil has to set its own after this call.
void BeginWait(Routine::promise_type& p, Routine::WaitKind kind, double seconds) {
  p.wait = kind;
  p.frame = Time::frameCount;
  p.condition = nullptr;
  if (kind == Routine::WaitKind::ScaledUntil) p.until = Time::time + seconds;
  if (kind == Routine::WaitKind::RealUntil) p.until = Time::unscaledTime + seconds;
}
}  // namespace detail

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  // Release hands over ownership of the coroutine, so the refusal below has to destroy it by hand.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.object_->activeInHierarchy_ || owner.object_->destroyed_ || owner.destroyed_) {
    log::Error("Routine couldn't be started because the object '" + owner.object_->name + "' is inactive");
    h.destroy();
    return {};
  }
  routines_.push_back({h, &owner, ++nextRoutineId_});
  // Taken before Resume, since the routine may start others in its first run and move
  // nextRoutineId_ on.
  RoutineHandle handle{nextRoutineId_};
  Resume(routines_.size() - 1);
  return handle;
}

void Engine::Resume(size_t i) {
  Routine::Handle h = routines_[i].handle;
  routines_[i].running = true;
  // Clears the last wait, so a routine that suspends without BeginWait is not held to an old
  // deadline.
  h.promise().wait = Routine::WaitKind::None;
  h.resume();
  RoutineSlot& s = routines_[i];  // the vector may have grown while the routine ran
  s.running = false;
  if (std::exception_ptr error = h.promise().error) {
    // Copied first: destroying the routine runs destructors of its locals, which may start
    // routines and move the slots. The error is then rethrown so that Fault is called with a
    // current exception.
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
  // The slot is emptied before the coroutine is destroyed, so a local's destructor that stops
  // routines finds no handle and cannot destroy it a second time.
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

// A running coroutine must not be destroyed from within itself, so it is only marked; Resume
// destroys it once control returns there.
void Engine::StopAllRoutines(Component& owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].owner != &owner || !routines_[i].handle) continue;
    if (routines_[i].running) routines_[i].stopped = true;
    else DestroyRoutine(routines_[i]);
  }
}

// Slots are not erased until the loop has ended, which keeps the indexes valid while routines
// start and stop others.
void Engine::ResumeRoutines() {
  size_t count = routines_.size();  // routines started during this pass wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    RoutineSlot& s = routines_[i];
    if (!s.handle || s.stopped || s.running) continue;
    if (s.owner->destroyed()) continue;  // no more calls; it is stopped at the end of the frame
    // Covers routines that a component started after its fault in this frame; they wait at least
    // until the next one.
    if (s.owner->faultFrame_ == Time::frameCount) continue;
    Routine::promise_type& p = s.handle.promise();
    bool ready = false;
    if (Time::frameCount > p.frame) {
      switch (p.wait) {
        case Routine::WaitKind::ScaledUntil: ready = Time::time + kTimeEpsilon >= p.until; break;
        case Routine::WaitKind::RealUntil: ready = Time::unscaledTime + kTimeEpsilon >= p.until; break;
        case Routine::WaitKind::Condition:
          try {
            ready = !p.condition || p.condition();
          } catch (...) {
            // By index: the condition may have started routines and moved the slots.
            Component* owner = routines_[i].owner;
            DestroyRoutine(routines_[i]);
            Fault(*owner, "a routine's wait condition");
          }
          break;
        case Routine::WaitKind::NextFrame:
        case Routine::WaitKind::None: ready = true; break;
      }
    }
    if (ready) Resume(i);
  }
  std::erase_if(routines_, [](const RoutineSlot& s) { return !s.handle; });
}

// Leaves out emptied slots not yet erased, and a running routine already marked as stopped.
size_t Engine::routineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) {
    return s.handle && !s.stopped;
  }));
}

}  // namespace engine
