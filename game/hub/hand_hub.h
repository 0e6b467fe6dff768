#pragma once
// A pointing hand on the hub's screen, bobbing up and down.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace pursuit {

class HandHub : public engine::Component {
 public:
  glm::vec3 startPos{0.0f};

  void Start() override;
  engine::Routine HandMove();

  static constexpr int Steps = 100;
  static constexpr float Step = 0.5f;  // user-interface units
};

}  // namespace pursuit
