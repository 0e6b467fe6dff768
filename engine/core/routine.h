#pragma once
// Routines: timed sequences written as C++20 coroutines. A routine runs at once up to its
// first wait when started, then the engine resumes it once per frame, after Update.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;
class Engine;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, ScaledUntil, RealUntil, NextFrame, Condition };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;       // scaled or unscaled time, by wait
    int64_t frame = 0;      // frame in which the wait began; never resumed in that frame
    std::function<bool()> condition;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, nullptr); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Identifies a started routine, for StopRoutine. Zero is no routine.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
void BeginWait(Routine::promise_type& p, Routine::WaitKind kind, double seconds);
}

// Waits seconds of scaled game time: frozen while the time scale is 0.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), Routine::WaitKind::ScaledUntil, seconds);
  }
  void await_resume() const noexcept {}
};

// Waits seconds of real time: runs on while the game is frozen.
struct WaitRealSeconds {
  double seconds;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), Routine::WaitKind::RealUntil, seconds);
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), Routine::WaitKind::NextFrame, 0);
  }
  void await_resume() const noexcept {}
};

// Resumed in the first frame (after this one) in which the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    detail::BeginWait(h.promise(), Routine::WaitKind::Condition, 0);
    h.promise().condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
