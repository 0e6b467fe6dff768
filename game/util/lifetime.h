#pragma once
#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace pursuit {

// Destroys its object a while after it starts: effects and drops clear up after themselves.
class Lifetime : public engine::Component {
 public:
  float seconds = 1;  // scaled

  void Start() override { engine().Destroy(object(), seconds); }
};

}  // namespace pursuit
