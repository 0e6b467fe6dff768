#pragma once
// Puts a laid-out town into a scene: ground, roads with their collider and navigation mesh,
// sidewalks, markings, water, bridges and buildings, all under one "Town" object.
#include <string_view>

#include "content/town/level_data.h"
#include "engine/core/scene.h"

namespace pursuit {
class RobberRoute;
}

namespace pursuit::content {

// Throws std::runtime_error naming fileName when the roads give no navigation mesh.
engine::SceneObject& BuildTown(engine::Scene& scene, const town::TownLayout& town, std::string_view fileName);
// The "RobberRoute" object, at the robber's start.
RobberRoute& BuildRobberRoute(engine::Scene& scene, const RobberData& robber);

}  // namespace pursuit::content
