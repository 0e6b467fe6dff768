#pragma once
// The level's robber car until the game's own robber arrives: the plain car at the route's
// start, driving the route.
#include "engine/core/scene.h"

namespace pursuit {
class RobberRoute;
}

namespace pursuit::content {

// "Robber", tagged "Player", on layer "Car".
engine::SceneObject& BuildRobber(engine::Scene& scene, const RobberRoute& route);

}  // namespace pursuit::content
