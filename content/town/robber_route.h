#pragma once
// Where the robber drives, from its level file: the vehicle code puts the robber's car at
// the start and drives it from waypoint to waypoint. Plain data on the "RobberRoute" object
// of a level scene.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace pursuit {

class RobberRoute : public engine::Component {
 public:
  std::vector<glm::vec3> waypoints;  // world positions on the road surface (y = 0), in order
  bool loop = true;                  // after the last waypoint the first follows
  glm::vec3 startPosition{0.0f};     // on the route, on the road surface
  glm::quat startRotation{1, 0, 0, 0};
  int firstWaypoint = 1;             // the waypoint to drive to from the start
  float health = 100;                // of the robber's car
};

}  // namespace pursuit
