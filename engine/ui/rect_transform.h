#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;

// Placement of a UI object inside its parent rect: the rect of the nearest ancestor with a
// RectTransform, or the canvas. Units are canvas units, y up. Each corner of the rect sits at
// its anchor corner (anchors are fractions of the parent rect) plus an offset.
// It lives beside the object's Transform, which UI layout ignores.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};             // fraction of the own rect that anchoredPosition places
  glm::vec2 anchoredPosition{0.0f};  // pivot relative to the anchors' point at the pivot
  glm::vec2 sizeDelta{100.0f};       // size minus the span of the anchors

  // Bottom-left corner relative to the anchorMin corner; top-right relative to anchorMax.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  // Each keeps the other corner where it is.
  void SetOffsetMin(glm::vec2 value);
  void SetOffsetMax(glm::vec2 value);

  // Relative to the pivot.
  Rect rect() const;
  // In canvas units from the canvas's bottom-left corner.
  Rect WorldRect() const;
  // Where this rect lies inside a parent rect given in canvas units.
  Rect WorldRectIn(const Rect& parentWorld) const;
  // In screen pixels, origin bottom left.
  Rect ScreenRect() const;
  bool Contains(glm::vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }

  // The canvas this rect is laid out on (a Canvas on this object or the nearest above), or
  // null; without one, the parent rect is the reference screen at scale 1.
  Canvas* canvas() const;

 private:
  Rect ParentWorldRect() const;
};

// A new UI child of parent with its rectangle: anchors (min, max), pivot, anchored position
// and size, on the UI layer.
RectTransform& Widget(SceneObject& parent, std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                      glm::vec2 pivot, glm::vec2 position, glm::vec2 size);

}  // namespace engine
