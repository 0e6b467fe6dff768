/*
 * Turns the system's insets and the enabled cover strips into one set of pixel margins, then fits
 * the rect to what is left.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Insets SafeArea::Current(const Engine& engine) {
  Insets in = systemInsets;
  for (const ScreenCover* cover : engine.Enabled<ScreenCover>()) {
    const RectTransform* rect = cover->GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) continue;
    const Rect r = rect->ScreenRect();
    const float screenTop = canvas->screenSize().y;
    if (r.width <= 0 || r.height <= 0) continue;
    // Half a pixel of slack absorbs rounding. Insets combine by maximum because both start at the
    // same edge: 40 and 75 pixels give 75, not 115.
    if (r.y <= 0.5f) in.bottom = std::max(in.bottom, r.y + r.height);
    else if (r.y + r.height >= screenTop - 0.5f) in.top = std::max(in.top, screenTop - r.y);
  }
  return in;
}

void SafeArea::Apply() {
  RectTransform* rect = GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas) return;
  const float s = canvas->scaleFactor();
  const Insets in = Current(object().engine());
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 0.5f};
  // Pixels become canvas units here. A bottom inset of 75 at scale 0.5 shrinks the height by 150
  // and moves the centre up 75, so the top edge stays put.
  rect->sizeDelta = {-(in.left + in.right) / s, -(in.bottom + in.top) / s};
  rect->anchoredPosition = {(in.left - in.right) / (2 * s), (in.bottom - in.top) / (2 * s)};
}

}  // namespace engine
