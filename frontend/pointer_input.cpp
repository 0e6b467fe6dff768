/*
 * Maps SDL events onto a single pointer, tracking one finger at a time and flipping y to a
 * bottom-left origin.
 */
#include "frontend/pointer_input.h"

#include <SDL.h>

#include "engine/input/pointer.h"
#include "frontend/window.h"

namespace frontend {

// With an 800x600 window on a 1600x1200 drawable, (100, 50) becomes (200, 1100). A window without
// area uses a scale of 1, which avoids dividing by zero.
glm::vec2 PointerInput::ToPixels(glm::vec2 p) const {
  glm::vec2 points = window_.windowSize(), pixels = window_.drawableSize();
  glm::vec2 k = points.x > 0 && points.y > 0 ? pixels / points : glm::vec2(1.0f);
  return {p.x * k.x, pixels.y - p.y * k.y};
}

bool PointerInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events; taking those too would press twice for one tap.
      // They still count as handled.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      last_ = ToPixels({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      e.type == SDL_MOUSEBUTTONDOWN ? pointer_.Press(last_) : pointer_.Release(last_);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      last_ = ToPixels({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      pointer_.Move(last_);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only the finger that went down first while none was down drives the pointer.
      if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = e.tfinger.fingerId;
      // Further fingers are swallowed without moving the pointer.
      if (e.tfinger.fingerId != finger_) return true;
      glm::vec2 pixels = window_.drawableSize();
      // Touch coordinates are fractions of the window, so they scale straight to pixels.
      last_ = {e.tfinger.x * pixels.x, (1 - e.tfinger.y) * pixels.y};
      if (e.type == SDL_FINGERDOWN) pointer_.Press(last_);
      else if (e.type == SDL_FINGERMOTION) pointer_.Move(last_);
      else {
        pointer_.Release(last_);
        finger_ = -1;
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace frontend
