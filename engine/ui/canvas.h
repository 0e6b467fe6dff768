#pragma once
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/ui/canvas_tree.h"

namespace engine {

// The root of a UI tree, laid out at a reference resolution and scaled to the screen.
// Its rect always fills the screen; canvas units are screen pixels / scaleFactor().
class Canvas : public Component {
 public:
  Canvas() { ListIn<Canvas>(); }

  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  // 0 scales by width, 1 by height; between, a logarithmic blend of the two scales.
  float matchWidthOrHeight = 0.5f;
  // On a screen wider than the reference, this match instead: 1 keeps the whole height of a
  // layout made for a phone held upright on a landscape window. Both agree at the reference's
  // own shape, so the scale never jumps as a window is resized across it.
  std::optional<float> matchOnWiderScreens;
  int sortingOrder = 0;  // higher is drawn and hit on top

  // The current Pointer's screen size (1080×1920 without one) unless set here.
  glm::vec2 screenSize() const;
  void SetScreenSize(glm::vec2 pixels) { screenSize_ = pixels; }
  void ClearScreenSize() { screenSize_.reset(); }

  float scaleFactor() const;
  glm::vec2 size() const;  // canvas units

  // Its objects and graphics as lists, kept until its tree changes, so that drawing and hit
  // tests walk them without testing types frame after frame.
  const CanvasTree& tree() const;

 private:
  std::optional<glm::vec2> screenSize_;
  mutable CanvasTree tree_;
  mutable uint64_t treeVersion_ = 0;
  mutable bool treeBuilt_ = false;
};

}  // namespace engine
