#pragma once
// A headless engine with a physics world, flat roads (static boxes on "Road" whose tops at
// y = 0 also make the navigation mesh) and cars built like the game's car template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/vehicle/car_controller.h"
#include "tests/engine/navigation/road_geometry.h"

namespace engine::test {

constexpr float kStep = 0.02f;  // one frame, one fixed step

struct TestCar {
  SceneObject* object = nullptr;
  Rigidbody* body = nullptr;
  CarController* car = nullptr;
  NavAgent* agent = nullptr;
  AIDriver* driver = nullptr;
  glm::vec3 position() const { return object->transform().position(); }
};

class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() {
    log::SetStderr(false);
    Layers::Reset();
    Layers::SetName(8, "Ground");
    Layers::SetName(9, "Road");
    Layers::SetName(10, "Car");
    Layers::SetName(11, "Player");
    Physics::ResetLayerCollisions();
    level = &engine.CreateScene("Level1", 1);
  }
  ~VehicleTest() override {
    log::SetDebug(false);
    Layers::Reset();
    Physics::ResetLayerCollisions();
    log::SetStderr(true);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kStep);
  }
  void Seconds(float s) { Step(static_cast<int>(s / kStep + 0.5f)); }

  // Each rectangle a 1 m thick box on "Road" with its top at y = 0; one mesh from all tops.
  void BuildRoads(const Roads& r) {
    roads = r;
    SceneObject& town = level->CreateObject("Roads");
    for (const Rect& rect : r.rects) {
      SceneObject& o = level->CreateObject("Road", &town.transform());
      o.SetLayer(Layers::NameToLayer("Road"));
      o.transform().SetPosition({(rect.x0 + rect.x1) / 2, -0.5f, (rect.z0 + rect.z1) / 2});
      o.AddComponent<BoxCollider>().size = {rect.x1 - rect.x0, 1, rect.z1 - rect.z0};
    }
    auto& surface = town.AddComponent<NavMeshSurface>();
    ASSERT_TRUE(surface.Build(r.vertices, r.indices)) << surface.errorMessage();
  }

  SceneObject& Wall(glm::vec3 centre, glm::vec3 size) {
    SceneObject& o = level->CreateObject("Wall");
    o.transform().SetPosition(centre);
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }

  // The game's plain car: a 1200 kg body box, four wheel visuals, controller, agent, driver.
  TestCar Car(const std::string& name, glm::vec3 position, float headingDeg = 0) {
    TestCar c;
    Engine::BuildScope scope(engine);
    c.object = &level->CreateObject(name);
    c.object->SetLayer(Layers::NameToLayer("Car"));
    c.object->transform().SetPositionAndRotation(position, Euler(0, headingDeg, 0));
    auto& box = c.object->AddComponent<BoxCollider>();
    box.center = {0, 0.75f, 0};
    box.size = {1.9f, 0.9f, 4.4f};
    c.body = &c.object->AddComponent<Rigidbody>();
    c.body->mass = 1200;
    c.car = &c.object->AddComponent<CarController>();
    for (size_t i = 0; i < c.car->wheels.size(); ++i) {
      SceneObject& w = level->CreateObject("Wheel" + std::to_string(i), &c.object->transform());
      w.transform().SetLocalPosition(c.car->wheels[i].position);
      c.car->wheels[i].visual = Ref<SceneObject>(w);
    }
    c.agent = &c.object->AddComponent<NavAgent>();
    c.driver = &c.object->AddComponent<AIDriver>();
    return c;
  }

  // Ray straight down from above p hits a road within a little of y = 0.
  static bool OnRoad(glm::vec3 p) {
    RaycastHit hit;
    return Physics::Raycast(p + glm::vec3(0, 3, 0), {0, -1, 0}, hit, 6, Layers::Mask({"Road"})) &&
           std::abs(hit.point.y) < 0.05f;
  }

  Engine engine;
  PhysicsWorld world{engine};
  Scene* level = nullptr;
  Roads roads;
};

}  // namespace engine::test
