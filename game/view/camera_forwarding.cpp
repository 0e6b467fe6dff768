/*
 * Moves, turns and zooms the camera once a frame. SetView chooses the mode and resolves target and
 * aim; LateUpdate zooms and then hands over to DefaultView or TrailingView. DefaultView writes the
 * position alone, which leaves the rotation free for ResetRotation to ease back after the robber's
 * trailing view. Other code steers through TargetFOV, offset, Lose and rocket, and rocket has to
 * be set before SetView enters Rocket mode, since it is read there once.
 */
#include "game/view/camera_forwarding.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/view/camera.h"
#include "game/vehicles/robber_car.h"

namespace pursuit {
namespace {

bool IsZero(glm::vec3 v) { return glm::dot(v, v) < 1e-10f; }

// A near-zero vector comes back as zero, where dividing by its length could give NaN.
glm::vec3 NormalizedOrZero(glm::vec3 v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

// The straight blend of two rotations, normalised, the short way round.
glm::quat Lerp(glm::quat a, glm::quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(a * (1 - t) + b * t);
}

engine::SceneObject* RobberObject() {
  RobberCar* robber = Car::Robber.Get();
  return robber ? &robber->object() : nullptr;
}

}  // namespace

void CameraForwarding::Start() {
  // Measured before SetView may swap target for the robber, so the robber is followed at the
  // offset the scene gave its own target. With that target at the origin and the camera at (0, 10,
  // -5) it is (0, -10, 5); DefaultView subtracts it to get the camera's place.
  if (target) mainOffset = target->transform().position() - transform().position();
  Camera = GetComponent<engine::Camera>();
  if (Camera) startFOV = TargetFOV = Camera->fieldOfView;
  defaultRotation = transform().rotation();
  SetView(pursuit::CameraMode::Default);
}

void CameraForwarding::SetView(pursuit::CameraMode mode) {
  CameraMode = mode;
  switch (mode) {
    case pursuit::CameraMode::Default:
      // Until a robber registers, the camera keeps what the scene gave it.
      if (engine::SceneObject* robber = RobberObject()) target = robber;
      break;
    case pursuit::CameraMode::Rocket:
      aim = RobberObject();
      target = rocket;
      break;
    case pursuit::CameraMode::Robber:
      aim = target = RobberObject();
      StartRoutine(ResetRotation());
      break;
  }
}

void CameraForwarding::LateUpdate() {
  Zoom();
  if (CameraMode == pursuit::CameraMode::Default) DefaultView();
  else TrailingView();
}

void CameraForwarding::Zoom() {
  // Unscaled, so it zooms while the game is paused.
  if (!Camera || Camera->fieldOfView == TargetFOV) return;
  // The clamp keeps a long frame from overshooting the target.
  float k = std::clamp(engine::Time::unscaledDeltaTime * zoomSpeed, 0.0f, 1.0f);
  Camera->fieldOfView += (TargetFOV - Camera->fieldOfView) * k;
}

glm::vec3 CameraForwarding::DriftPoint() const {
  float theta = dot * 2 * static_cast<float>(M_PI) / 360;
  const engine::Transform& t = transform();
  // At 0 degrees the point lies to the camera's right, at 90 above it. Zoomed from 60 to 30, the
  // radius falls to (30 / 60) * 0.5, a quarter.
  glm::vec3 c = t.up() * std::sin(theta) * circleRadius + t.right() * std::cos(theta) * circleRadius;
  // The drift shrinks while zoomed in.
  if (TargetFOV != startFOV) c *= (TargetFOV / startFOV) * 0.5f;
  return c;
}

bool CameraForwarding::FramedPoint(glm::vec3& point) const {
  const engine::SceneObject* framed = CameraMode == pursuit::CameraMode::Default ? target.Get() : aim.Get();
  if (!framed) return false;
  point = framed->transform().position();
  if (CameraMode == pursuit::CameraMode::Default && !Lose && !IsZero(offset)) point += offset;
  return true;
}

void CameraForwarding::DefaultView() {
  glm::vec3 c = DriftPoint();
  float step = engine::Time::deltaTime * rotSpeed;
  dot = dot + step < 360 ? dot + step : 0;
  if (!target) return;
  glm::vec3 base = target->transform().position() - mainOffset;
  glm::vec3 goal;
  float k;
  if (Lose) {
    goal = base + c;
    k = engine::Time::unscaledDeltaTime * camSpeed * 0.015f;
  } else if (IsZero(offset)) {
    goal = base + c;
    k = engine::Time::deltaTime * camSpeed;
  } else {
    goal = base + offset;
    // Unscaled time, so the view still travels to the offset spot while the game is paused.
    k = engine::Time::unscaledDeltaTime * camSpeed * 0.5f;
  }
  transform().SetPosition(Lerp(transform().position(), goal, std::clamp(k, 0.0f, 1.0f)));
}

void CameraForwarding::TrailingView() {
  if (!target) return;
  const engine::Transform& t = target->transform();
  glm::vec3 f = t.forward();
  f.y = 0;
  f = NormalizedOrZero(f);
  // With the default (0, 4, -10) the goal is 10 behind the target and 4 above it; x is not used. A
  // target pointing straight up or down has no level heading, so the goal is then right above it.
  glm::vec3 goal = t.position() + f * rocketCameraOffset.z + glm::vec3(0, 1, 0) * rocketCameraOffset.y;
  float k = std::clamp(engine::Time::deltaTime * camSpeed, 0.0f, 1.0f);
  transform().SetPosition(Lerp(transform().position(), goal, k));
  if (!aim) return;
  // Taken from the position just set, so the turn matches where the camera now stands.
  glm::vec3 look = NormalizedOrZero(aim->transform().position() - transform().position());
  if (!IsZero(look)) transform().SetRotation(engine::LookRotation(look));
}

engine::Routine CameraForwarding::ResetRotation() {
  glm::quat from = transform().rotation();
  co_await engine::WaitSeconds(0.5);
  SetView(pursuit::CameraMode::Default);
  float t = 0;
  for (;;) {
    transform().SetRotation(Lerp(from, defaultRotation, t));
    co_await engine::NextFrame();
    // A fixed step per frame, not the elapsed time: a fixed delta of 0.02 adds 0.04, so the blend
    // lasts about 25 frames.
    t += 2 * engine::Time::fixedUnscaledDeltaTime;
    if (t >= 1) break;
  }
}

}  // namespace pursuit
