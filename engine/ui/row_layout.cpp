/*
 * Spaces the shown children evenly about x = 0. A first pass counts them and records which show;
 * the second places them only if that record or the child count changed.
 */
#include "engine/ui/row_layout.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void RowLayout::Apply() {
  const Transform& t = transform();
  uint64_t shown = 0;
  int placed = 0;
  for (int i = 0; i < t.childCount(); ++i) {
    const SceneObject& child = t.GetChild(i).object();
    if (!child.activeSelf() || !child.GetComponent<RectTransform>()) continue;
    if (i < 64) shown |= uint64_t{1} << i;
    ++placed;
  }
  if (shown == shown_ && t.childCount() == count_) return;
  shown_ = shown;
  count_ = t.childCount();
  // Three children at spacing 100 start at -100 and land on -100, 0 and 100; two land on -50 and
  // 50.
  float x = -spacing * static_cast<float>(placed - 1) / 2;
  for (int i = 0; i < t.childCount(); ++i) {
    SceneObject& child = t.GetChild(i).object();
    auto* r = child.GetComponent<RectTransform>();
    if (!child.activeSelf() || !r) continue;
    r->anchoredPosition.x = x;
    x += spacing;
  }
}

}  // namespace engine
