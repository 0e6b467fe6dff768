/*
 * Moves the hand 100 steps of 0.5 up and as many down, 50 units each way, without end; lacking a
 * RectTransform, the routine stops at once.
 */
#include "game/hub/hand_hub.h"

#include "engine/ui/rect_transform.h"

namespace pursuit {

void HandHub::Start() {
  startPos = transform().position();
  StartRoutine(HandMove());
}

engine::Routine HandHub::HandMove() {
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) co_return;
  for (;;) {
    for (float dir : {1.0f, -1.0f}) {
      for (int i = 0; i < Steps; ++i) {
        rect->anchoredPosition.y += dir * Step;
        co_await engine::WaitRealSeconds(0.001);
      }
    }
  }
}

}  // namespace pursuit
