/*
 * Turns a widget into its middle pixel, or nothing when it is null, destroyed, hidden or has no
 * RectTransform.
 */
#include "content/host/center_of.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace pursuit::content {

std::optional<glm::vec2> CenterOf(const engine::SceneObject* o) {
  if (!o || o->destroyed() || !o->activeInHierarchy()) return std::nullopt;
  auto* rect = o->GetComponent<engine::RectTransform>();
  if (!rect) return std::nullopt;
  return rect->ScreenRect().center();
}

}  // namespace pursuit::content
