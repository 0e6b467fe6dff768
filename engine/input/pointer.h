#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/event.h"

namespace engine {

class Engine;

// One change of the primary pointer. Positions are screen pixels, origin bottom left, y up.
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Move;
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};  // where the current press began; position when not held
  glm::vec2 delta{0.0f};          // since the previous event; zero on Down
};

// The primary pointer: the first finger or the left mouse button. Drivers (the window, the
// headless bot) queue changes at any time; they take effect together at the next input
// phase (FrameStep::PointerSample), so the game sees one consistent state for a whole
// frame; the UI gets the frame's events in the step after (FrameStep::PointerDispatch).
class Pointer {
 public:
  explicit Pointer(Engine& engine);
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  // The pointer of this process, or null.
  static Pointer* Current();

  // Driver side. A press while held and a release while not held only move the pointer;
  // positions that are not finite are dropped.
  void Press(glm::vec2 position);
  void Move(glm::vec2 position);
  void Release(glm::vec2 position);

  // Game side, valid for the whole frame.
  bool pressedThisFrame() const { return pressed_; }
  bool releasedThisFrame() const { return released_; }
  bool held() const { return held_; }
  glm::vec2 position() const { return position_; }
  // In the order applied; a press and a release queued before one frame are both here.
  const std::vector<PointerEvent>& eventsThisFrame() const { return events_; }

  // Screen pixels; the window sets its drawable size here.
  glm::vec2 screenSize{1080.0f, 1920.0f};

 private:
  void Queue(PointerEvent::Type type, glm::vec2 position);
  void Sample();
  void Apply(PointerEvent::Type type, glm::vec2 position);

  struct Queued {
    PointerEvent::Type type;
    glm::vec2 position;
  };
  std::vector<Queued> queue_;
  std::vector<Queued> sampling_;  // the queue being applied; kept for its capacity
  std::vector<PointerEvent> events_;
  glm::vec2 position_{0.0f};
  glm::vec2 pressPosition_{0.0f};
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  Subscription inputPhase_;
};

}  // namespace engine
