/*
 * Turns an animator's flags into a rotation about the x axis for one limb. Sitting wins over
 * walking, and with neither set the angle stays 0.
 */
#include "frontend/figure_pose.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/time.h"
#include "engine/view/animator.h"

namespace frontend {

glm::mat4 FigurePose(const engine::Animator& animator, std::string_view part) {
  const bool leg = part == "LegL" || part == "LegR";
  const bool arm = part == "ArmL" || part == "ArmR";
  if (!leg && !arm) return glm::mat4(1.0f);
  float angle = 0;
  if (animator.GetBool("Sit")) {
    angle = leg ? -80.0f : -30.0f;
  } else if (animator.GetBool("Walk")) {
    // The left leg and right arm swing together, opposite to the other pair, as in a natural walk.
    const float side = (part == "LegL" || part == "ArmR") ? 1.0f : -1.0f;
    angle = side * (leg ? 28.0f : 22.0f) * std::sin(static_cast<float>(engine::Time::time) * 7.0f);
  }
  return glm::rotate(glm::mat4(1.0f), glm::radians(angle), glm::vec3(1, 0, 0));
}

}  // namespace frontend
