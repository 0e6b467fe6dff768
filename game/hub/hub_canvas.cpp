/*
 * Fades the splash in by adding the frame time to its alpha, about one second from transparent,
 * and hides the start button on request.
 */
#include "game/hub/hub_canvas.h"

#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace pursuit {

void HubCanvas::ShowHide() { StartRoutine(ShowSplash()); }

void HubCanvas::HideCity() { StartRoutine(Hide()); }

engine::Routine HubCanvas::ShowSplash() {
  if (!bg) co_return;
  engine::Color c = bg->color;
  // Checked again after each wait, as the image may be destroyed meanwhile.
  while (bg && bg->color.a < 1) {
    c.a += engine::Time::deltaTime;
    bg->color = c;
    co_await engine::NextFrame();
  }
}

engine::Routine HubCanvas::Hide() {
  if (startButton) startButton->SetActive(false);
  co_await engine::NextFrame();
}

}  // namespace pursuit
