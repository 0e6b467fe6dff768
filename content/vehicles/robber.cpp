/*
 * Places the robber's car just above its route's start pose and gives the car's AI driver the
 * waypoints, the loop flag and the first waypoint.
 */
#include "content/vehicles/robber.h"

#include "content/town/robber_route.h"
#include "content/vehicles/chase_cars.h"
#include "engine/vehicle/ai_driver.h"

namespace pursuit::content {

engine::SceneObject& BuildRobber(engine::Scene& scene, const RobberRoute& route) {
  // Dropped a little onto its wheels.
  engine::SceneObject& car =
      BuildRobberCar(scene, route.startPosition + glm::vec3(0, 0.2f, 0), route.startRotation, route.health);
  car.GetComponent<engine::AIDriver>()->FollowRoute(route.waypoints, route.loop, route.firstWaypoint);
  return car;
}

}  // namespace pursuit::content
