#pragma once
// Stepping a position or a rotation towards a target by at most a given amount.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pursuit {

// The target itself once it is within d.
inline glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float d) {
  glm::vec3 delta = to - from;
  float dist = glm::length(delta);
  if (dist == 0 || dist <= d) return to;
  return from + delta / dist * d;
}

// Along the great arc, by at most degrees; rotations already equal are left as they are.
inline glm::quat RotateTowards(glm::quat from, glm::quat to, float degrees) {
  float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
  if (dot > 1.0f - 1e-6f) return from;
  float angle = glm::degrees(2.0f * std::acos(dot));
  return glm::slerp(from, to, std::min(1.0f, degrees / angle));
}

}  // namespace pursuit
