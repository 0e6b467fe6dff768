#pragma once
// Gestures from the primary pointer: touch, tap, hold start, hold, hold end, swipe, and an
// idle signal after a stretch without input. Presses inside the restriction rectangles (over
// panels) are no gestures. All timing is unscaled, so gestures work while the game is frozen.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/view/camera.h"

namespace pursuit {

class InputController : public engine::Component {
 public:
  static InputController* Instance();

  float UserDelay = 0;         // idle seconds before OnUserDelay(true); 0 never
  float swipeMinDistance = 0;  // pixels from press to release of a hold that make a swipe
  std::optional<std::vector<engine::Rect>> Restrictions;  // screen pixels; absent: none
  // Interface rectangles (panels, the action bar) that restrict like Restrictions while they
  // are shown; taken afresh at each check, so they follow the window's size and the panels.
  std::vector<engine::Ref<engine::RectTransform>> RestrictedAreas;

  engine::Event<> OnTap;
  engine::Event<> OnTouch;
  engine::Event<> OnHoldEnd;
  engine::Event<glm::vec3> OnHoldStart;  // the press position
  engine::Event<> OnHold;
  engine::Event<> OnSwipe;
  engine::Event<bool> OnUserDelay;

  static constexpr float HoldAfter = 0.2f;  // seconds a press lasts before it is a hold

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool Hold() const { return hold; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::Ray GetCameraRay() const;
  static engine::Rect GetScreenCoordinates(const engine::RectTransform& rt);
  bool CheckRestriction(glm::vec2 point) const;

 private:
  void ClearIdle();

  bool interactable_ = true;
  bool hold = false;
  float holdTime = 0;
  float userDelay = 0;
  bool userDelayState = false;
  glm::vec3 holdStartPosition{0.0f};
  bool holdCheckStarted = false;
  static inline engine::Ref<InputController> self;
};

}  // namespace pursuit
