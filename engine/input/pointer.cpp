#include "engine/input/pointer.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine {
namespace {
Pointer* current = nullptr;
}  // namespace

Pointer::Pointer(Engine& engine) : inputPhase_(engine.OnStep(FrameStep::PointerSample, [this] { Sample(); })) {
  current = this;
}

Pointer::~Pointer() {
  if (current == this) current = nullptr;
}

Pointer* Pointer::Current() { return current; }

void Pointer::Press(glm::vec2 position) { Queue(PointerEvent::Type::Down, position); }
void Pointer::Move(glm::vec2 position) { Queue(PointerEvent::Type::Move, position); }
void Pointer::Release(glm::vec2 position) { Queue(PointerEvent::Type::Up, position); }

void Pointer::Queue(PointerEvent::Type type, glm::vec2 position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
  // A mouse reports many motions per frame; consecutive moves fold into the last one, which
  // keeps the queue short without losing the total delta.
  if (type == PointerEvent::Type::Move && !queue_.empty() && queue_.back().type == PointerEvent::Type::Move) {
    queue_.back().position = position;
    return;
  }
  queue_.push_back({type, position});
}

void Pointer::Sample() {
  events_.clear();
  pressed_ = released_ = false;
  sampling_.swap(queue_);  // what is queued from here on belongs to the next frame
  for (const Queued& q : sampling_) Apply(q.type, q.position);
  sampling_.clear();
}

void Pointer::Apply(PointerEvent::Type type, glm::vec2 position) {
  using Type = PointerEvent::Type;
  if (type == Type::Down && held_) type = Type::Move;
  if (type == Type::Up && !held_) type = Type::Move;
  PointerEvent e;
  e.type = type;
  e.position = position;
  switch (type) {
    case Type::Down:
      held_ = pressed_ = true;
      pressPosition_ = position;
      break;
    case Type::Move:
      e.delta = position - position_;
      break;
    case Type::Up:
      held_ = false;
      released_ = true;
      e.delta = position - position_;
      break;
  }
  e.pressPosition = (held_ || type == Type::Up) ? pressPosition_ : position;
  position_ = position;
  events_.push_back(e);
}

}  // namespace engine
