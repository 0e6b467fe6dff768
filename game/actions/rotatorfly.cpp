/*
 * Turns the object a little every frame, with the sign set by direction.
 */
#include "game/actions/rotatorfly.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"

namespace pursuit {

void Rotatorfly::LateUpdate() {
  // At 900 degrees per second a 0.02 s frame turns it 18 degrees.
  float step = speed * engine::Time::deltaTime * (direction == Direction::LEFT ? 1.0f : -1.0f);
  transform().SetRotation(transform().rotation() * glm::angleAxis(glm::radians(step), glm::vec3(0, 0, 1)));
}

}  // namespace pursuit
