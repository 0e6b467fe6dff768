// One physics step of a busy chase with real cars: 1 robber, 4 police cars and 10 traffic
// cars, each a CarController on Bullet's raycast vehicle (four wheel rays a step), turning
// circles on a flat road, and 30 walkers as kinematic capsules moved each step.
#include <benchmark/benchmark.h>

#include "bench/walker.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "game/util/game_layers.h"

namespace {

constexpr float kStep = 0.02f;

using bench::Walker;

struct Traffic {
  engine::Engine engine;
  engine::PhysicsWorld world{engine};

  Traffic() {
    engine::log::SetStderr(false);
    // The road in 50 m tiles, as a town lays it out.
    for (int x = -4; x < 4; ++x)
      for (int z = -4; z < 4; ++z) {
        engine::SceneObject& road = engine.CreateObject("Road");
        road.SetLayer(pursuit::GameLayers::Road);
        road.transform().SetPosition({x * 50.0f + 25, -0.5f, z * 50.0f + 25});
        road.AddComponent<engine::BoxCollider>().size = {50, 1, 50};
      }
    for (int i = 0; i < 15; ++i) {
      engine::Engine::BuildScope scope(engine);
      engine::SceneObject& car = engine.CreateObject("Car" + std::to_string(i));
      car.SetLayer(pursuit::GameLayers::Car);
      const float at = static_cast<float>(i) * 0.9f, ring = 20.0f * static_cast<float>(i % 5) + 20;
      car.transform().SetPosition({std::cos(at) * ring, 0.2f, std::sin(at) * ring});
      auto& box = car.AddComponent<engine::BoxCollider>();
      box.center = {0, 0.75f, 0};
      box.size = {1.9f, 0.9f, 4.4f};
      car.AddComponent<engine::Rigidbody>().mass = 1200;
      auto& controller = car.AddComponent<engine::CarController>();
      controller.controls.throttle = 0.6f;
      controller.controls.steer = 0.3f;
      controller.topSpeed = 15;
    }
    for (int i = 0; i < 30; ++i) {
      engine::SceneObject& w = engine.CreateObject("Walker");
      auto& walker = w.AddComponent<Walker>();
      walker.start = {static_cast<float>(i % 6) * 12 - 30, 0.9f, static_cast<float>(i / 6) * 12 - 30};
      w.transform().SetPosition(walker.start);
      w.AddComponent<engine::CapsuleCollider>().height = 1.8f;
      w.AddComponent<engine::Rigidbody>().SetKinematic(true);
    }
    for (int i = 0; i < 100; ++i) engine.Frame(kStep);  // under way
  }
  ~Traffic() {
    engine::log::SetStderr(true);
  }
};

void BM_VehicleChaseStep(benchmark::State& state) {
  Traffic t;
  for (auto _ : state) t.engine.Frame(kStep);
}
BENCHMARK(BM_VehicleChaseStep)->Unit(benchmark::kMicrosecond);

}  // namespace
