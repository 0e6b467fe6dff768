/*
 * Works out how canvas units map to screen pixels and keeps the flattened UI tree. Both
 * scaleFactor() and size() start from screenSize(), so layout and scale agree on the screen.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/input/pointer.h"

namespace engine {
namespace {
bool Usable(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0 && v.y > 0; }
}  // namespace

glm::vec2 Canvas::screenSize() const {
  if (screenSize_) return *screenSize_;
  if (const Pointer* p = Pointer::Current()) return p->screenSize;
  return {1080.0f, 1920.0f};
}

float Canvas::scaleFactor() const {
  glm::vec2 screen = screenSize();
  // A minimised window reports 0×0; keep the layout rather than divide by zero.
  if (!Usable(screen) || !Usable(referenceResolution)) return 1.0f;
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  // Compares the aspect ratios by cross-multiplying. A 1920×1080 screen on a 1080×1920 reference
  // is wider; with matchOnWiderScreens at 1 the scale is 1080 / 1920 = 0.5625.
  const bool wider = screen.x * referenceResolution.y > referenceResolution.x * screen.y;
  const float asked = wider && matchOnWiderScreens ? *matchOnWiderScreens : matchWidthOrHeight;
  float match = std::clamp(std::isfinite(asked) ? asked : 0.5f, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

const CanvasTree& Canvas::tree() const {
  const uint64_t version = object().treeVersion();
  // The flag forces the first build, when the version could equal the initial 0 by chance.
  if (!treeBuilt_ || version != treeVersion_) {
    tree_.Build(object());
    treeVersion_ = version;
    treeBuilt_ = true;
  }
  return tree_;
}

glm::vec2 Canvas::size() const {
  glm::vec2 screen = screenSize();
  return Usable(screen) ? screen / scaleFactor() : referenceResolution;
}

}  // namespace engine
