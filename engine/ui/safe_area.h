#pragma once
// The part of the screen that controls keep to: all of it but what covers its edges, the
// phone's own (a notch, rounded corners, a gesture bar: the window says how much) and strips
// drawn over the game along an edge (an advertisement banner: a ScreenCover). A SafeArea's
// rect follows it every frame; builders put what a player presses or reads inside one.
#include "engine/core/component.h"

namespace engine {

class Engine;

// Screen pixels at each edge.
struct Insets {
  float left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const Insets&, const Insets&) = default;
};

// A strip over the game along the bottom or top edge of the screen (its rect touches the
// edge): the safe area ends where it does. A rect touching neither edge covers nothing.
class ScreenCover : public Component {
 public:
  ScreenCover() { ListIn<ScreenCover>(); }
};

// On a rect right below a canvas: it spans the canvas but the insets.
class SafeArea : public Component {
 public:
  // What the system covers, in screen pixels; the window sets it (none on a desktop).
  static inline Insets systemInsets{};
  // What is covered now: the system's insets, widened by every ScreenCover shown.
  static Insets Current(const Engine& engine);

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Apply();
};

}  // namespace engine
