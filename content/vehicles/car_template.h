#pragma once
// The plain car every driven vehicle starts from: a body box on a Rigidbody, four wheel
// visuals, the vehicle package's CarController, a NavAgent and an AIDriver.
#include <string>

#include "engine/core/color.h"
#include "engine/core/scene.h"
#include "engine/scene/templates.h"

namespace pursuit::content {

// The "Car" template, registered with engine::Templates on first use.
const engine::Template& CarTemplate();
// Builds the car's tree as a root of scene, body painted in color. A named body mesh
// ("robber_car", "police_car_0") stands for the body and cabin boxes; like "box" it is
// modelled in the unit cube and stretched over the body's box.
engine::SceneObject& BuildCar(engine::Scene& scene, engine::Transform* parent, engine::Color color,
                              const std::string& bodyMesh = "");

}  // namespace pursuit::content
