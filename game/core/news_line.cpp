/*
 * Scrolls a label leftwards in real time until its right edge passes EndX, then hides it or sends
 * it back for another pass. Update does nothing until rect is set, which SetText does.
 */
#include "game/core/news_line.h"

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace pursuit {

void NewsLine::Start() {
  text = object().GetComponentInChildren<engine::Text>(true);
  object().SetActive(false);
}

void NewsLine::Update() {
  if (!rect) return;
  if (rect->offsetMax().x < EndX) {
    if (hideAfter) object().SetActive(false);
    else ResetPos();
    return;
  }
  rect->anchoredPosition.x -= speed * engine::Time::unscaledDeltaTime;
}

void NewsLine::SetText(const std::string& str) {
  object().SetActive(true);
  if (!text) text = object().GetComponentInChildren<engine::Text>(true);
  if (!text) return;
  text->text = str;
  rect = text->GetComponent<engine::RectTransform>();
  if (!rect) return;
  // The left edge stays put, so the right edge Update tests is the text's end.
  rect->SetOffsetMax({rect->offsetMin().x + text->preferredWidth(), rect->offsetMax().y});
}

void NewsLine::ResetPos() {
  if (!rect) return;
  // With a centred pivot, a 400-unit label gets 200 + 1080 = 1280, its left edge at StartX.
  rect->anchoredPosition.x = rect->rect().width / 2 + StartX;
}

}  // namespace pursuit
