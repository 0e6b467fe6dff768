#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Unsubscribes when destroyed; keep it as a member of the subscriber.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Cancel();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  ~Subscription() { Cancel(); }
  void Cancel() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// A multicast callback. Handlers run in the order they were added; a handler removed while
// the event is being raised is not called afterwards, one added is called from the next raise.
// Raising allocates nothing: removals during a raise leave a hole that the outermost raise
// closes when it ends.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] Subscription Add(Handler handler) {
    uint64_t id = ++state_->nextId;
    state_->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) s->Remove(id);
    });
  }

  // A handler that lives as long as the event: the scene's own wiring (a button's action).
  void AddPersistent(Handler handler) {
    state_->handlers.push_back({++state_->nextId, std::make_shared<Handler>(std::move(handler))});
  }

  void Invoke(Args... args) const {
    if (state_->handlers.empty()) return;
    // Our own hold on the state, so a handler may even destroy this event. By index and up
    // to today's count: handlers added meanwhile wait for the next raise. The vector may
    // grow under us, but each handler lives on the heap and removals only leave holes
    // while we raise, so the one being called stays where it is.
    std::shared_ptr<State> state = state_;
    Raising raising(*state);
    const size_t count = state->handlers.size();
    for (size_t i = 0; i < count; ++i) {
      if (state->handlers[i].id == 0) continue;
      Handler* fn = state->handlers[i].fn.get();
      (*fn)(args...);
    }
  }

  bool HasHandlers() const { return HandlerCount() > 0; }
  size_t HandlerCount() const { return state_->handlers.size() - state_->holes; }

 private:
  struct Slot {
    uint64_t id;  // 0: removed while raised, closed up when the raise ends
    std::shared_ptr<Handler> fn;
  };
  struct State {
    uint64_t nextId = 0;
    int raising = 0;
    size_t holes = 0;
    std::vector<Slot> handlers;

    void Remove(uint64_t id) {
      for (Slot& h : handlers) {
        if (h.id != id) continue;
        if (raising > 0) {
          h.id = 0;
          ++holes;
        } else {
          std::erase_if(handlers, [id](const Slot& s) { return s.id == id; });
        }
        return;
      }
    }
  };
  struct Raising {
    State& s;
    explicit Raising(State& state) : s(state) { ++s.raising; }
    ~Raising() {
      if (--s.raising > 0 || s.holes == 0) return;
      std::erase_if(s.handlers, [](const Slot& h) { return h.id == 0; });
      s.holes = 0;
    }
    Raising(const Raising&) = delete;
    Raising& operator=(const Raising&) = delete;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
