/*
 * Turns the state of the primary button into gesture events, once per Update. A press outside the
 * restrictions arms the hold check; released early it can be a tap, and kept down past HoldAfter
 * it becomes a hold, whose end may also be a swipe. A separate idle clock raises
 * OnUserDelay(true), and ClearIdle takes that back on a tap or a new hold. The first instance to
 * wake holds self until it is destroyed.
 */
#include "game/view/input_controller.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "game/util/instance.h"

namespace pursuit {

InputController* InputController::Instance() { return FindInstance(self); }

void InputController::Awake() {
  if (!self) self = this;
}

void InputController::OnDestroy() {
  if (self.Get() == this) self.Reset();
}

void InputController::Start() {
  hold = false;
  holdTime = 0;
  holdCheckStarted = false;
  interactable_ = true;
  userDelayState = false;
}

void InputController::ClearIdle() {
  if (!userDelayState) return;
  userDelayState = false;
  OnUserDelay.Invoke(false);
}

void InputController::Update() {
  if (!interactable_) return;
  const float dt = engine::Time::unscaledDeltaTime;
  const glm::vec3 p = engine::Input::mousePosition();
  const bool allowed = CheckRestriction(glm::vec2(p));
  if (!hold) userDelay += dt;

  // Releases come first, while hold still tells whether this press had become one; so the end of a
  // hold is not also a tap.
  if (engine::Input::GetButtonUp(engine::Input::PrimaryButton)) {
    holdCheckStarted = false;
    // Without tap listeners a release resets nothing; the idle signal then clears on a hold.
    if (OnTap.HasHandlers() && !hold && allowed) {
      OnTap.Invoke();
      holdTime = 0;
      userDelay = 0;
      ClearIdle();
    }
  }
  if (engine::Input::GetButtonDown(engine::Input::PrimaryButton) && allowed) {
    holdStartPosition = p;
    // A press already released in this frame (a quick tap between two frames) can be no hold.
    holdCheckStarted = engine::Input::GetButton(engine::Input::PrimaryButton);
    // A short press released without a tap listener would leave its time to the next press.
    holdTime = 0;
    OnTouch.Invoke();
  }
  if (engine::Input::GetButton(engine::Input::PrimaryButton)) {
    if (hold) {
      OnHold.Invoke();
    } else if (allowed && holdCheckStarted) {
      holdTime += dt;
      // The press frame counts too: at 0.06 s a frame the sum passes 0.2 on the fourth frame, at
      // 0.24.
      if (holdTime > HoldAfter) {
        hold = true;
        holdCheckStarted = false;
        OnHoldStart.Invoke(holdStartPosition);
        userDelay = 0;
        ClearIdle();
      }
    }
  } else if (hold) {
    hold = false;
    holdTime = 0;
    OnHoldEnd.Invoke();
    // With swipeMinDistance at its default of 0, every hold that ends here is a swipe as well.
    if (glm::distance(holdStartPosition, p) >= swipeMinDistance) OnSwipe.Invoke();
    userDelay = 0;
  }

  // The state flag keeps this to one call per idle stretch; ClearIdle must reset it before the
  // signal can come again.
  if (!userDelayState && UserDelay != 0 && userDelay > UserDelay) {
    userDelayState = true;
    OnUserDelay.Invoke(true);
  }
}

engine::Ray InputController::GetCameraRay() const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {};
  return camera->ScreenPointToRay(glm::vec2(engine::Input::mousePosition()));
}

engine::Rect InputController::GetScreenCoordinates(const engine::RectTransform& rt) { return rt.ScreenRect(); }

bool InputController::CheckRestriction(glm::vec2 point) const {
  if (Restrictions)
    for (const engine::Rect& r : *Restrictions)
      if (r.Contains(point)) return false;
  for (const auto& area : RestrictedAreas)
    if (area && area->object().activeInHierarchy() && GetScreenCoordinates(*area).Contains(point)) return false;
  return true;
}

}  // namespace pursuit
