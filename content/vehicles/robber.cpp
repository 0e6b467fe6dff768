#include "content/vehicles/robber.h"

#include "content/town/robber_route.h"
#include "content/vehicles/car_template.h"
#include "engine/vehicle/ai_driver.h"

namespace pursuit::content {

engine::SceneObject& BuildRobber(engine::Scene& scene, const RobberRoute& route) {
  engine::SceneObject& car = BuildCar(scene, nullptr, {0.8f, 0.12f, 0.1f, 1});
  car.name = "Robber";
  car.tag = "Player";
  // Dropped a little onto its wheels.
  car.transform().SetPositionAndRotation(route.startPosition + glm::vec3(0, 0.2f, 0), route.startRotation);
  car.GetComponent<engine::AIDriver>()->FollowRoute(route.waypoints, route.loop, route.firstWaypoint);
  return car;
}

}  // namespace pursuit::content
