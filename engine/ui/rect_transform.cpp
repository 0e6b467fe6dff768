/*
 * Resolves anchors, offsets and pivots into rectangles by climbing the parents until a canvas
 * supplies the outermost one. Nothing is cached: WorldRect and ParentWorldRect call each other up
 * the tree on each query, so a change to an ancestor shows at once.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {
Rect CanvasRect(const Canvas& c) {
  glm::vec2 s = c.size();
  return {0, 0, s.x, s.y};
}
}  // namespace

void RectTransform::SetOffsetMin(glm::vec2 value) {
  glm::vec2 change = value - offsetMin();
  // Shares the change between size and position so the far corner stays. With width 100, pivot 0.5
  // and position 0, moving the left offset from -50 to -30 gives width 80 and position 10, and the
  // right offset is still 50.
  sizeDelta -= change;
  anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
  glm::vec2 change = value - offsetMax();
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

Rect RectTransform::rect() const {
  Rect w = WorldRect();
  return {-pivot.x * w.width, -pivot.y * w.height, w.width, w.height};
}

Rect RectTransform::ParentWorldRect() const {
  for (const SceneObject* o = object().parent(); o; o = o->parent()) {
    // Ancestors with neither a canvas nor a rect are passed over; the canvas is asked first
    // because it overrides a rect on the same object.
    if (const Canvas* c = o->GetComponent<Canvas>()) return CanvasRect(*c);
    if (const RectTransform* r = o->GetComponent<RectTransform>()) return r->WorldRect();
  }
  return {0, 0, 1080, 1920};
}

Rect RectTransform::WorldRect() const {
  // A canvas drives the rect of its own object.
  if (const Canvas* c = GetComponent<Canvas>()) return CanvasRect(*c);
  return WorldRectIn(ParentWorldRect());
}

Rect RectTransform::WorldRectIn(const Rect& parent) const {
  // Centre anchors in a parent spanning 0 to 1080 with the default size 100 give 490 to 590.
  glm::vec2 lo = parent.min() + parent.size() * anchorMin + offsetMin();
  glm::vec2 hi = parent.min() + parent.size() * anchorMax + offsetMax();
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectTransform::ScreenRect() const {
  Rect w = WorldRect();
  const Canvas* c = canvas();
  float s = c ? c->scaleFactor() : 1.0f;
  return {w.x * s, w.y * s, w.width * s, w.height * s};
}

Canvas* RectTransform::canvas() const { return object().GetComponentInParent<Canvas>(); }

RectTransform& Widget(SceneObject& parent, std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                      glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  SceneObject& o = parent.scene().CreateObject(std::move(name), &parent.transform());
  o.SetLayer(Layers::UI);
  auto& r = o.AddComponent<RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

}  // namespace engine
