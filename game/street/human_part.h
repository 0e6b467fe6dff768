#pragma once
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"

namespace pursuit {

class Human;

// One body part of a passer-by: a car entering it knocks the whole figure down.
class HumanPart : public engine::Component {
 public:
  engine::Ref<Human> parent;
  engine::Ref<engine::Rigidbody> Rb;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace pursuit
