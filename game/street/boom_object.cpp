/*
 * Gathers the structure's bodies and frees them all at the first contact with a breaking layer;
 * relays on child bodies bring their contacts here.
 */
#include "game/street/boom_object.h"

#include "game/street/piece_relay.h"
#include "game/util/game_layers.h"

namespace pursuit {

void BoomObject::Start() {
  rb.clear();
  for (engine::Rigidbody* body : object().GetComponentsInChildren<engine::Rigidbody>()) {
    rb.emplace_back(body);
    if (&body->object() != &object()) body->object().AddComponent<PieceRelay>().whole = engine::Ref<engine::Component>(this);
  }
  if (breakLayers == 0) breakLayers = GameLayers::Mask(GameLayers::Player);
}

void BoomObject::OnCollisionEnter(const engine::Collision& collision) {
  // The mask has one bit per layer: mask 8 accepts layer 3 alone.
  if (broken_ || !collision.object || ((breakLayers >> collision.object->layer()) & 1u) == 0) return;
  for (const auto& body : rb)
    if (body) body->SetKinematic(false);
  broken_ = true;
}

}  // namespace pursuit
