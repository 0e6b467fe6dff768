#pragma once
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace pursuit {

// Contacts reach the object of the body that was touched; a piece of a pile or a structure
// hands them on to the whole it belongs to.
class PieceRelay : public engine::Component {
 public:
  engine::Ref<engine::Component> whole;

  void OnTriggerEnter(engine::Collider& other) override {
    if (engine::Component* w = whole.Get(); w && !w->destroyed()) w->OnTriggerEnter(other);
  }
  void OnCollisionEnter(const engine::Collision& collision) override {
    if (engine::Component* w = whole.Get(); w && !w->destroyed()) w->OnCollisionEnter(collision);
  }
};

}  // namespace pursuit
