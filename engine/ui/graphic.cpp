#include "engine/ui/graphic.h"

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return object().GetComponentInParent<Canvas>(); }

bool Graphic::TakesHits() const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  if (rectTransform()) return true;
  // A builder forgot the rect: say so once, since the widget would look dead.
  if (!warnedNoRect_) log::Warning("UI graphic on '" + object().name + "' has no RectTransform");
  warnedNoRect_ = true;
  return false;
}

bool Graphic::IsHitBy(glm::vec2 screenPoint) const { return TakesHits() && rectTransform()->Contains(screenPoint); }

}  // namespace engine
