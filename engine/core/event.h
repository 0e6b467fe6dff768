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
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  [[nodiscard]] Subscription Add(Handler handler) {
    uint64_t id = ++state_->nextId;
    state_->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) std::erase_if(s->handlers, [id](const Slot& h) { return h.id == id; });
    });
  }

  // A handler that lives as long as the event: the scene's own wiring (a button's action).
  void AddPersistent(Handler handler) {
    state_->handlers.push_back({++state_->nextId, std::make_shared<Handler>(std::move(handler))});
  }

  void Invoke(Args... args) const {
    if (state_->handlers.empty()) return;
    // Snapshot, so handlers may subscribe and unsubscribe while we raise; and our own hold
    // on the state, so a handler may even destroy this event.
    std::shared_ptr<State> state = state_;
    std::vector<Slot> snapshot = state->handlers;
    for (const Slot& slot : snapshot) {
      if (IsSubscribed(*state, slot.id)) (*slot.fn)(args...);
    }
  }

  bool HasHandlers() const { return !state_->handlers.empty(); }
  size_t HandlerCount() const { return state_->handlers.size(); }

 private:
  struct Slot {
    uint64_t id;
    std::shared_ptr<Handler> fn;
  };
  struct State {
    uint64_t nextId = 0;
    std::vector<Slot> handlers;
  };
  static bool IsSubscribed(const State& state, uint64_t id) {
    for (const Slot& s : state.handlers)
      if (s.id == id) return true;
    return false;
  }
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
