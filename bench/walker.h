#pragma once
// A walker for the physics benchmarks: back and forth along x, moved by its transform.
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace bench {

class Walker : public engine::Component {
 public:
  static constexpr float kStep = 0.02f;
  glm::vec3 start{0.0f};
  float t = 0;
  void FixedUpdate() override {
    t += kStep;
    transform().SetPosition(start + glm::vec3(std::sin(t) * 5, 0, 0));
  }
};

}  // namespace bench
