#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace pursuit {

// A pile of loose objects that a car scatters, once.
class Trash : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Rigidbody>> rbs;
  std::vector<engine::Ref<engine::Collider>> colliders;
  int looseLayer = -1;  // where the pieces go once scattered; -1 keeps theirs

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace pursuit
