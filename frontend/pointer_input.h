#pragma once
// SDL's mouse and touch events as the engine's one primary pointer: the left mouse button
// or the first finger, in drawable pixels with the origin at the bottom left.
#include <cstdint>

#include <glm/glm.hpp>

union SDL_Event;

namespace engine {
class Pointer;
}

namespace frontend {

class Window;

class PointerInput {
 public:
  PointerInput(const Window& window, engine::Pointer& pointer) : window_(window), pointer_(pointer) {}
  // True when the event was a pointer event.
  bool Handle(const SDL_Event& event);
  // Window points (origin top left) to drawable pixels (origin bottom left).
  glm::vec2 ToPixels(glm::vec2 windowPoint) const;
  glm::vec2 last() const { return last_; }

 private:
  const Window& window_;
  engine::Pointer& pointer_;
  int64_t finger_ = -1;  // the finger that is the pointer, or none
  glm::vec2 last_{0.0f};
};

}  // namespace frontend
