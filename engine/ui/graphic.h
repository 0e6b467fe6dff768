#pragma once
#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Canvas;
class RectTransform;

// Something the UI draws inside its object's RectTransform. With raycastTarget it also takes
// pointer hits, and then blocks whatever lies beneath it.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;  // the nearest canvas at or above this object
  // Active, enabled, a raycast target, and with a rect to hit.
  bool TakesHits() const;
  // TakesHits, and its rect holds the point (screen pixels).
  bool IsHitBy(glm::vec2 screenPoint) const;

 private:
  mutable bool warnedNoRect_ = false;
};

}  // namespace engine
