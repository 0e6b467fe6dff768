/*
 * Runs one rocket flight from launch to readiness for the next. CallOn places the object and
 * starts LaunchCor, which moves it frame by frame until the time-out or a contact ends the flight.
 * Both ends lead to Explode, which deals the damage and leaves the hiding to ResetLater. LaunchId
 * marks a flight in progress and is cleared before Explode, so one flight explodes once.
 */
#include "game/actions/rocket.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/view/particle_effect.h"
#include "game/actions/block_timer.h"
#include "game/audio/sound_manager.h"
#include "game/shell/action_slot.h"
#include "game/util/game_layers.h"
#include "game/util/haptics.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"
#include "game/view/camera_forwarding.h"

namespace pursuit {
namespace {

// Gives zero for a vector too short to normalize, which callers can test for instead of meeting
// NaN.
glm::vec3 UnitOrZero(glm::vec3 v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

void PlaySound(SoundCollection clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(clip);
}

}  // namespace

void Rocket::CallOn() {
  RobberCar* robber = Car::Robber.Get();
  CameraForwarding* camera = ChaseCameraOf(chaseCamera);
  ready_ = false;
  object().SetActive(true);
  if (Model) Model->SetActive(true);
  if (!rb_) rb_ = GetComponent<engine::Rigidbody>();
  // Without a camera the rocket starts from its own position; without a robber d and h are zero,
  // leaving just the x and y offsets.
  glm::vec3 C = camera ? camera->transform().position() : transform().position();
  glm::vec3 R = robber ? robber->transform().position() : C;
  glm::vec3 d = UnitOrZero(R - C);
  glm::vec3 h = UnitOrZero({d.x, 0, d.z});
  // With the default offsets, a camera at the origin and the robber at (0, 0, 20), the start is
  // (0, -1, 6).
  transform().SetPosition(C + d * DistanceFromCam + glm::vec3(0, 1, 0) * StartOffset.y +
                          glm::vec3(1, 0, 0) * StartOffset.x + h * StartOffset.z);
  if (camera) {
    camera->rocket = object();
    camera->rocketCameraOffset = CameraOffset;
    camera->SetView(CameraMode::Rocket);
  }
  LaunchId = StartRoutine(LaunchCor());
  PlaySound(SoundCollection::ROCKET_LAUNCH);
}

engine::Routine Rocket::LaunchCor() {
  float elapsed = 0;
  for (;;) {
    if (elapsed >= ExplodeTimeOut) {
      LaunchId = {};
      Explode();
      co_return;
    }
    if (RobberCar* robber = Car::Robber.Get()) {
      glm::vec3 R = robber->transform().position();
      glm::vec3 p = transform().position();
      // Above the robber by half the distance left: the path bends down onto it.
      glm::vec3 A = R + robber->transform().forward() * 1.5f + glm::vec3(0, 1, 0) * (glm::distance(p, R) * 0.5f);
      glm::vec3 dir = UnitOrZero(A - p);
      if (dir != glm::vec3(0.0f)) transform().SetRotation(engine::LookRotation(dir));
      elapsed += engine::Time::deltaTime;
      float step = engine::Time::deltaTime * Speed;
      float left = glm::distance(p, A);
      // Landing on A when it is within one step prevents overshooting: at Speed 40 a 0.05 s frame
      // covers 2 units.
      transform().SetPosition(left <= step ? A : p + dir * step);
    } else {
      // Time runs on without a robber, so the rocket still explodes at its time-out.
      elapsed += engine::Time::deltaTime;
    }
    co_await engine::NextFrame();
  }
}

void Rocket::OnTriggerEnter(engine::Collider& other) {
  constexpr uint32_t hits = GameLayers::Mask(GameLayers::Ground, GameLayers::Road, GameLayers::Car);
  int layer = other.object().layer();
  // A negative layer has to be rejected before the shift, which would be undefined for it. An
  // empty LaunchId means the flight is already over.
  if (layer < 0 || !(hits & (1u << layer)) || !LaunchId) return;
  StopRoutine(LaunchId);
  LaunchId = {};
  touched_ = true;
}

void Rocket::Update() {
  if (!touched_) return;
  touched_ = false;
  Explode();
}

void Rocket::Explode() {
  Haptics::Light();
  PlaySound(SoundCollection::MINE_EXPLODE);
  if (Model) Model->SetActive(false);
  if (CameraForwarding* camera = ChaseCameraOf(chaseCamera)) camera->SetView(CameraMode::Robber);
  if (Effect) Effect->Play();
  if (actionBar) actionBar->RestoreButtons(-1);
  glm::vec3 at = transform().position();
  for (auto& robber : Car::RobCars)
    if (RobberCar* r = robber.Get()) r->Explode(Damage, explosionForce, at, explosionRadius, 0);
  for (int i = 0; i < Car::MaxCopsCount && i < Car::CopSlots; ++i)
    if (PoliceCar* cop = Car::Cops[i].Get()) cop->Explode(Damage, explosionForce, at, explosionRadius, 0);
  // Just the model is hidden so far; the object stays active for this routine to run, and Reset
  // deactivates it.
  StartRoutine(ResetLater());
}

engine::Routine Rocket::ResetLater() {
  co_await engine::WaitSeconds(1);
  Reset();
}

void Rocket::Reset() {
  // The slow motion of an open roadblock window, or a pause behind a panel, is not the
  // rocket's to end.
  BlockTimer* window = supportUnits ? supportUnits->BlockWindow() : nullptr;
  // A scale of 0 is a pause and stays 0; 0.3 with no window going becomes 1.
  if (engine::Time::timeScale != 0 && !(window && window->isGoing)) engine::Time::timeScale = 1;
  object().SetActive(false);
  ready_ = true;
  // Its button has looked not ready since the launch; it shows ready now, not at the next refill.
  if (actionBar) actionBar->BtnSetActive(ActionSlot::Shooting, actionBar->BtnIsActive(ActionSlot::Shooting), true);
}

}  // namespace pursuit
