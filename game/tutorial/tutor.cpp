#include "game/tutorial/tutor.h"

#include <algorithm>
#include <array>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/record/data.h"
#include "game/shell/action_slot.h"
#include "game/tutorial/tutor_shell.h"

namespace pursuit {
namespace {

constexpr std::array<bool, 4> kNone{false, false, false, false};
constexpr std::array<bool, 4> kAll{true, true, true, true};
// Reference points from the top down to the street hand's highest point: the hand and its
// bobbing reach a little above its point.
constexpr float kStreetBelowTop = 60;
// The finger ends this far below the hand's point (the button hands end on the buttons' top).
constexpr float kFingerBelow = 240;
// A press on the button the hand points down at lands a fingertip inside the button's top edge,
// which the finger's end only touches.
constexpr float kFingertip = 40;
// The street hand's finger stays this far above the action bar's top, clear of the meter.
constexpr float kAboveBar = 100;
constexpr float kHalfHand = 100;

TutorShell* Shell() { return TutorShell::Current(); }

void Freeze(bool frozen) { engine::Time::timeScale = frozen ? 0.0f : 1.0f; }

void Overlay(bool shown) {
  if (TutorShell* s = Shell()) s->ShowTutorFade(shown);
}

std::string Point(glm::vec2 p) {
  return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

// Where a press answers a hand that points down at an action button.
glm::vec2 ButtonPress(glm::vec2 hand) { return {hand.x, hand.y - kFingerBelow - kFingertip}; }

}  // namespace

bool Tutor::InProgress() { return SLS::Data().TutorDone.Value() == 0; }

void Tutor::HideHand() {
  if (TutorShell* s = Shell(); s && s->TutorHand()) s->TutorHand()->anchoredPosition = HiddenHand;
}

void Tutor::PointHand(glm::vec2 at, glm::vec2 press) {
  TutorShell* s = Shell();
  engine::RectTransform* hand = s ? s->TutorHand() : nullptr;
  if (!hand) return;
  // Upside down: the finger points at the button below it.
  hand->transform().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0)));
  hand->anchoredPosition = at;
  // One bobbing at a time: the lose-timer lesson points while the last one may still run.
  StopRoutine(handMove_);
  handMove_ = StartRoutine(HandMove());
  // For those who drive the window, in reference-canvas points: the hand's anchor, which the
  // hand hangs below, and the point a press there is asked for.
  engine::log::Info("tutorial: the hand points at " + Point(at));
  engine::log::Info("tutorial: press at " + Point(press));
}

void Tutor::TutorCheck() {
  TutorShell* s = Shell();
  if (SLS::Data().TutorDone.Value() != 0 || !s || s->InHub()) return;
  s->SetUnlimitedEnergy(true);
  s->RefreshEnergy();
  HideHand();
  s->SetButtonsPressable(kNone);
  StartRoutine(TutorBody1());
}

void Tutor::NextStep() {
  if (SLS::Data().TutorDone.Value() != 0) return;
  ++step;
  HideHand();
  if (TutorShell* s = Shell()) s->DisableButtons();
  StopAllRoutines();
  engine::log::Info("tutorial step " + std::to_string(step));
  switch (step) {
    case 1:
      StartRoutine(TutorBody2());
      break;
    case 2:
      StartRoutine(TutorBody3());
      break;
    case 3:
      StartRoutine(TutorBody5());
      break;
    case 4:
      Finish();
      break;
    default:
      break;
  }
}

void Tutor::Finish() {
  TutorShell* s = Shell();
  if (s) {
    s->SetUnlimitedEnergy(false);
    s->RefreshEnergy();
  }
  HideHand();
  Overlay(false);
  const auto change = SLS::Change();
  SLS::Data().TutorDone.SetValue(1);
  if (s) {
    s->SetLevelButtons(kAll);
    s->SetButtonsPressable(kAll);
    for (int slot : {ActionSlot::PoliceCar, ActionSlot::Shooting, ActionSlot::Roadblock}) s->EnableButton(slot);
  }
  StopAllRoutines();
}

engine::Routine Tutor::TutorBody1() {
  Freeze(false);
  co_await engine::WaitSeconds(2);
  if (TutorShell* s = Shell()) s->EnableButton(ActionSlot::PoliceCar);
  Freeze(true);
  Overlay(true);
  PointHand(PoliceHand, ButtonPress(PoliceHand));
}

engine::Routine Tutor::TutorBody2() {
  Freeze(false);
  Overlay(false);
  co_await engine::WaitSeconds(2);
  Overlay(true);
  if (TutorShell* s = Shell()) s->EnableButton(ActionSlot::Shooting);
  Freeze(true);
  PointHand(ShootHand, ButtonPress(ShootHand));
}

engine::Routine Tutor::TutorBody3() {
  Freeze(false);
  Overlay(false);
  co_await engine::WaitSeconds(2);
  Overlay(true);
  if (TutorShell* s = Shell()) s->EnableButton(ActionSlot::Roadblock);
  Freeze(true);
  PointHand(BlockHand, ButtonPress(BlockHand));
}

engine::Routine Tutor::TutorBody5() {
  co_await engine::WaitRealSeconds(1);
  // The screen as the hand's frame has it now, so the hand lands in the street on a window of
  // any shape (a desktop one is far less than 1920 units tall); the window's own width, which
  // the frame's parent spans, places it across.
  TutorShell* s = Shell();
  float windowWidth = screen.x;
  if (s && s->TutorHand())
    if (engine::SceneObject* frame = s->TutorHand()->object().parent())
      if (const auto* rect = frame->GetComponent<engine::RectTransform>()) {
        const engine::Rect r = rect->WorldRect();
        if (r.width > 0 && r.height > 0) screen = {r.width, r.height};
        if (engine::SceneObject* canvas = frame->parent())
          if (const auto* whole = canvas->GetComponent<engine::RectTransform>(); whole && whole->WorldRect().width > 0)
            windowWidth = whole->WorldRect().width;
      }
  // The finger where a tap places a roadblock, else a quarter down the screen; the bobbing hand
  // on the screen and the finger clear of the meter.
  glm::vec2 at{screen.x * 0.5f, screen.y * 0.75f};
  if (std::optional<glm::vec2> spot = s ? s->RoadblockSpotInView() : std::nullopt)
    at = {screen.x * 0.5f + (spot->x - 0.5f) * windowWidth, spot->y * screen.y + kFingerBelow};
  const float left = (screen.x - windowWidth) * 0.5f + kHalfHand;
  at.x = std::clamp(at.x, left, std::max(left, screen.x - left));
  at.y = std::clamp(at.y, PoliceHand.y + kAboveBar, std::max(PoliceHand.y + kAboveBar, screen.y - kStreetBelowTop));
  // A tap is asked for where the finger ends: on the spot, unless the screen's edges moved the hand.
  PointHand(at, {at.x, at.y - kFingerBelow});
}

engine::Routine Tutor::HandMove() {
  // One small move per frame in real time, so the hand bobs while the game is frozen.
  for (;;) {
    for (float dir : {0.5f, -0.5f}) {
      for (int i = 0; i < 100; ++i) {
        if (TutorShell* s = Shell(); s && s->TutorHand()) s->TutorHand()->anchoredPosition.y += dir;
        co_await engine::WaitRealSeconds(0.001);
      }
    }
  }
}

void Tutor::TimerLoseTutorShow() {
  TutorShell* s = Shell();
  if (!s) return;
  if (s->Energy() < 100) s->SetEnergy(150);
  s->ShowLoseTimerHint(true);
  timerLoseStep = 1;
  // Only the button the hand points at: an aim opened over the frozen chase, or the tank's
  // advertisement, takes the police button away, and a rocket fired then never explodes to
  // give it back. The police car's spawning gives every button back.
  s->DisableButtons();
  s->EnableButton(ActionSlot::PoliceCar);
  Freeze(true);
  Overlay(true);
  PointHand(PoliceHand, ButtonPress(PoliceHand));
}

void Tutor::TimerLoseTutorHide() {
  if (TutorShell* s = Shell()) s->ShowLoseTimerHint(false);
  Freeze(false);
  timerLoseStep = 0;
  SLS::Data().TimerLoseTutorDone.SetValue(1);
  HideHand();
  Overlay(false);
}

}  // namespace pursuit
