#pragma once
// The vehicles of a chase: the robber's car and the police templates ("police_car_0" ..
// "police_car_3", "tank"), each a plain car with the game's Car on it, a health bar, a
// driver figure, gun hands where they shoot, and its death effect.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/scene/templates.h"

namespace pursuit::content {

// The robber's car with its RobberCar, at a route's start (health from the level).
engine::SceneObject& BuildRobberCar(engine::Scene& scene, glm::vec3 position, glm::quat rotation, float health);
// Registered with engine::Templates on first use; variant 0..3.
const engine::Template& PoliceCarTemplate(int variant);
const engine::Template& TankTemplate();

}  // namespace pursuit::content
