/*
 * Holds a pile of pieces still as kinematic triggers until something on the Car layer enters, then
 * makes them solid and pushes them away from it. Start gathers the bodies and colliders once, and
 * OnTriggerEnter works from those two lists.
 */
#include "game/street/trash.h"

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "game/street/piece_relay.h"
#include "game/util/game_layers.h"

namespace pursuit {

void Trash::Start() {
  rbs.clear();
  colliders.clear();
  for (engine::Rigidbody* rb : object().GetComponentsInChildren<engine::Rigidbody>()) rbs.emplace_back(rb);
  for (engine::Collider* c : object().GetComponentsInChildren<engine::Collider>()) colliders.emplace_back(c);
  for (const auto& rb : rbs) {
    if (!rb) continue;
    rb->SetKinematic(true);
    if (&rb->object() != &object()) rb->object().AddComponent<PieceRelay>().whole = engine::Ref<engine::Component>(this);
  }
  for (const auto& c : colliders)
    if (c) c->SetTrigger(true);
}

void Trash::OnTriggerEnter(engine::Collider& other) {
  if (destroyed() || other.object().layer() != GameLayers::Car) return;
  for (const auto& c : colliders)
    if (c) c->SetTrigger(false);
  glm::vec3 away = transform().position() - other.transform().position();
  const float len = glm::length(away);
  // A car exactly at the pile's position gives zero length: the pieces still come loose but get no
  // push.
  away = len > 0 ? away / len : glm::vec3(0.0f);
  for (const auto& rb : rbs) {
    if (!rb) continue;
    if (looseLayer >= 0) rb->object().SetLayer(looseLayer);
    // Must come before AddForce, since a kinematic body does not respond to forces.
    rb->SetKinematic(false);
    rb->AddForce(away * 10.0f, engine::ForceMode::Force);
  }
  // Scattered once: the pile needs no more watching.
  engine().Destroy(*this);
}

}  // namespace pursuit
