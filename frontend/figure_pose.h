#pragma once
// Simple procedural poses of the people: an Animator's parameters swing the limbs named
// "ArmL", "ArmR", "LegL", "LegR" about their own origins (shoulder, hip).
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class Animator;
}

namespace frontend {

// The extra local rotation of that part now; identity for parts that do not move.
// "Walk" (bool) swings arms and legs; "Sit" (bool) bends the legs forward, as in a car.
glm::mat4 FigurePose(const engine::Animator& animator, std::string_view part);

}  // namespace frontend
