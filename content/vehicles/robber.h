#pragma once
// The level's robber: its car at the route's start, driving the route.
#include "engine/core/scene.h"

namespace pursuit {
class RobberRoute;
}

namespace pursuit::content {

// "Robber", tagged "Player", on layer "Car".
engine::SceneObject& BuildRobber(engine::Scene& scene, const RobberRoute& route);

}  // namespace pursuit::content
