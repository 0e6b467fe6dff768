/*
 * Flies the camera with per-frame routines, one towards the current vantage point and one back to
 * the position saved in Start. Each new flight stops the previous one first, so the two never pull
 * at the camera together. The outbound flight ends by opening the preview and switching off the
 * hub canvas; the return flight ends by showing the start button.
 */
#include "game/hub/camera_mover.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/hub/hub_canvas.h"
#include "game/hub/hub_game.h"
#include "game/hub/set_bg.h"
#include "game/hub/set_weapon.h"
#include "game/util/towards.h"

namespace pursuit {

void CameraMover::Start() {
  startPosition = transform().position();
  startRotation = transform().rotation();
}

glm::vec3 CameraMover::Target() const {
  const size_t i = static_cast<size_t>(curCameraPosition);
  // A missing vantage point keeps the camera where it is: the flight ends at once.
  return i < CamPositions.size() && CamPositions[i] ? CamPositions[i]->transform().position() : transform().position();
}

// Both flights turn back towards the starting rotation, whatever the target. Scaling by the frame
// time keeps the speeds the same at any frame rate.
void CameraMover::StepTowards(glm::vec3 target) {
  const float dt = engine::Time::deltaTime;
  transform().SetPosition(MoveTowards(transform().position(), target, Speed * dt));
  transform().SetRotation(RotateTowards(transform().rotation(), startRotation, TurnSpeed * dt));
}

void CameraMover::ShowCity() {
  HubGame* hub = HubGame::Current();
  if (hub) hub->ShowUpdute = true;
  StopAllRoutines();
  curCameraPosition = CameraPosition::HidePos;
  if (hub && hub->HubCanvas) {
    if (hub->HubCanvas->bg) hub->HubCanvas->bg->object().SetActive(true);
    // The splash runs on the canvas, so stopping the camera's own routines does not cut the fade
    // short.
    hub->HubCanvas->StartRoutine(hub->HubCanvas->ShowSplash());
  }
  StartRoutine(ShowCityCor());
}

engine::Routine CameraMover::ShowCityCor() {
  engine::log::Info("showcity");
  while (glm::distance(transform().position(), Target()) > ArriveDistance) {
    StepTowards(Target());
    co_await engine::NextFrame();
  }
  if (Image) Image->SetActive(true);
  HubGame* hub = HubGame::Current();
  if (!hub) co_return;
  if (hub->SetBG) hub->SetBG->SetImage(bg, enemy);
  if (hub->SetWeapon) hub->SetWeapon->Show();
  if (hub->HubCanvas) hub->HubCanvas->object().SetActive(false);
}

void CameraMover::SetDefaultPosition() {
  StopAllRoutines();
  StartRoutine(DefPos());
}

engine::Routine CameraMover::DefPos() {
  while (glm::distance(transform().position(), startPosition) > ArriveDistance) {
    StepTowards(startPosition);
    co_await engine::NextFrame();
  }
  if (HubGame* hub = HubGame::Current(); hub && hub->HubCanvas && hub->HubCanvas->startButton)
    hub->HubCanvas->startButton->SetActive(true);
}

// Only records the choice and halts a flight in progress; the camera stays where it stopped.
void CameraMover::SetCamPosition(CameraPosition pos, Classificator) {
  curCameraPosition = pos;
  StopAllRoutines();
}

}  // namespace pursuit
