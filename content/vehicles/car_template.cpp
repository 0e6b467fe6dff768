/*
 * Builds the plain car's object tree in code: collider, rigidbody and controller on the root,
 * painted boxes or one named mesh for the looks, and a pivot with a tyre for each of the
 * controller's wheels. The order matters, because the body takes its size from the box and the
 * wheels take theirs from the controller. The layer is set last so that it reaches the whole tree.
 * The template wraps the same builder in a fixed colour.
 */
#include "content/vehicles/car_template.h"

#include <array>
#include <string>

#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/vehicle/car_controller.h"
#include "engine/view/mesh_renderer.h"
#include "game/util/game_layers.h"

namespace pursuit::content {
namespace {

constexpr engine::Color kPlainCar{0.35f, 0.45f, 0.6f, 1};
constexpr engine::Color kGlass{0.15f, 0.2f, 0.25f, 1};

engine::SceneObject& Part(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                          const std::string& mesh, glm::vec3 position, glm::vec3 size, engine::Color color) {
  engine::SceneObject& o = scene.CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalScale(size);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.color = color;
  return o;
}

}  // namespace

engine::SceneObject& BuildCar(engine::Scene& scene, engine::Transform* parent, engine::Color color,
                              const std::string& bodyMesh) {
  engine::SceneObject& car = scene.CreateObject("Car", parent);
  // Its origin sits 0.15 m above the road when it rests on its wheels.
  auto& box = car.AddComponent<engine::BoxCollider>();
  // The box spans 0.3 to 1.2 m above the origin; with the origin 0.15 m up, its underside rides
  // 0.45 m over the road.
  box.center = {0, 0.75f, 0};
  box.size = {1.9f, 0.9f, 4.4f};
  car.AddComponent<engine::Rigidbody>().mass = 1200;
  auto& controller = car.AddComponent<engine::CarController>();
  // Running into street life costs a chase car nothing.
  controller.damageLayers &= ~GameLayers::Mask(GameLayers::Street);
  if (bodyMesh.empty()) {
    Part(scene, car, "Body", "car_body", box.center, box.size, color);
    Part(scene, car, "Cabin", "car_cabin", {0, 1.45f, -0.3f}, {1.6f, 0.55f, 2.2f}, kGlass);
  } else {
    // 1.45 m tall about 0.85, the single mesh reaches from 0.125 to 1.575 m, so its roof stands
    // above the collider's top at 1.2.
    Part(scene, car, "Body", bodyMesh, {0, 0.85f, 0}, {box.size.x, 1.45f, box.size.z}, color);
  }

  // Indexed by the loop over the controller's wheels, so it needs a name for each of them, in the
  // same order.
  static const std::array<const char*, 4> names = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (size_t i = 0; i < controller.wheels.size(); ++i) {
    engine::WheelSetup& w = controller.wheels[i];
    // The pivot spins; the tyre under it lies on its side. Neither carries a collider.
    engine::SceneObject& pivot = scene.CreateObject(names[i], &car.transform());
    pivot.transform().SetLocalPosition(w.position - glm::vec3(0, controller.suspensionRestLength, 0));
    // Sized with its axle along y: a diameter across x and z, 0.3 m thick. The quarter turn about
    // z then lays the axle across the car.
    engine::SceneObject& tyre = Part(scene, pivot, "Tyre", "wheel", {0, 0, 0},
                                     {controller.wheelRadius * 2, 0.3f, controller.wheelRadius * 2}, engine::Color::White());
    tyre.transform().SetLocalRotation(engine::Euler(0, 0, 90));
    // The controller gets the pivot, not the tyre, so spinning it leaves the tyre's quarter turn
    // alone.
    w.visual = engine::Ref<engine::SceneObject>(pivot);
  }
  car.AddComponent<engine::NavAgent>();
  car.AddComponent<engine::AIDriver>();
  car.SetLayerRecursively(GameLayers::Car);
  return car;
}

const engine::Template& CarTemplate() {
  if (const engine::Template* t = engine::Templates::Find("Car")) return *t;
  return engine::Templates::Add("Car", [](engine::Scene& scene, engine::Transform* parent) -> engine::SceneObject& {
    return BuildCar(scene, parent, kPlainCar);
  });
}

}  // namespace pursuit::content
