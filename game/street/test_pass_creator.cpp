/*
 * Drives a kinematic car along its path by distance until a car-layer object hits it. The hit
 * makes the body dynamic, which also stops Update from steering it, and ResetAfterHit returns it
 * to the path. The death flag blocks further hits in between.
 */
#include "game/street/test_pass_creator.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/time.h"
#include "game/util/game_layers.h"

namespace pursuit {

void TestPassCreator::Awake() {
  if (path && path->object().parent() == &object()) path->transform().SetParent(nullptr, true);
}

void TestPassCreator::Start() {
  rb = GetComponent<engine::Rigidbody>();
  startDistance = distance;
}

void TestPassCreator::Update() {
  if (!rb || !rb->isKinematic() || !path) return;
  const float dt = engine::Time::deltaTime;
  const glm::quat spin = glm::angleAxis(glm::radians(rotSpeed * dt), glm::vec3(1, 0, 0));
  for (const auto& wheel : wheels)
    if (wheel) wheel->transform().SetLocalRotation(wheel->transform().localRotation() * spin);
  distance += speed * dt;
  const glm::vec3 at = path->GetPointAtDistance(distance, engine::EndOfPath::Loop);
  const glm::quat towards = path->GetRotationAtDistance(distance, engine::EndOfPath::Loop);
  // The turn is eased: at speed 8 and a 0.02 s frame it covers 0.16 of the way to the path's
  // rotation. The clamp stops a long frame from overshooting.
  const float k = std::clamp(dt * speed, 0.0f, 1.0f);
  transform().SetPositionAndRotation(at, glm::normalize(glm::lerp(transform().rotation(), towards, k)));
}

void TestPassCreator::OnCollisionEnter(const engine::Collision& collision) {
  if (death || !collision.object || collision.object->layer() != GameLayers::Car) return;
  if (!rb) return;
  death = true;
  const glm::vec3 forward = transform().forward();
  glm::vec3 hitter = collision.rigidbody ? collision.rigidbody->velocity() : glm::vec3(0.0f);
  // With boost 10, forward (0, 0, 1) and a hitter at (0, 0, 20), the car leaves at about (0, 2,
  // 18.3).
  rb->SetVelocity(forwardBoost * (forward / 3.0f + glm::vec3(0, 0.2f, 0)) + 0.75f * hitter);
  rb->AddTorque(forward * 40.0f);
  rb->SetKinematic(false);
  StartRoutine(ResetAfterHit());
}

engine::Routine TestPassCreator::ResetAfterHit() {
  co_await engine::WaitSeconds(5);
  // Being kinematic again lets the next Update place the car at startDistance.
  if (rb) rb->SetKinematic(true);
  distance = startDistance;
  transform().SetRotation(glm::quat(1, 0, 0, 0));
  death = false;
}

}  // namespace pursuit
