// The heaviest chase frame: level 12 with the robber, four police cars, the helicopter and
// the tank firing, their bullets and shells in flight, a rocket on its way and nine
// roadblock pieces on the road, against the same level with the robber alone; and what one
// police car adds to a chase frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/heaviest_chase.h"
#include "content/actions/action_templates.h"
#include "content/host/game_host.h"
#include "content/vehicles/chase_cars.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/templates.h"
#include "game/core/game_script.h"
#include "game/record/data.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/projectile.h"
#include "game/vehicles/robber_car.h"

namespace {

using namespace pursuit;

constexpr float kFrame = 1.0f / 40;

// Level 12 past the tutorial with its robber on the road, unhurt by anything and never caught
// for standing still; null when the level has no robber.
RobberCar* StartLevel12(pursuit::GameHost& host) {
  pursuit::SLS::Data().TutorDone.SetValue(1);
  pursuit::SLS::Data().TimerLoseTutorDone.SetValue(1);
  host.Start();
  for (int i = 0; i < 10 && !Car::Robber; ++i) host.Frame(kFrame);
  RobberCar* robber = Car::Robber.Get();
  if (!robber) return nullptr;
  bench::KeepTheRobber(*robber);
  return robber;
}

// Argument: 0 the robber alone, 1 every unit.
void BM_HeaviestChaseFrame(benchmark::State& state) {
  engine::log::SetStderr(false);
  pursuit::GameOptions options;
  options.startLevel = 12;
  pursuit::GameHost host(options);
  // Past the tutorial, whose first step would freeze the level it times.
  RobberCar* robber = StartLevel12(host);
  if (!robber) {
    state.SkipWithError("no robber");
    return;
  }
  if (state.range(0) == 1) bench::CallTheUnits(*robber);
  for (int i = 0; i < 80; ++i) host.Frame(kFrame);
  for (auto _ : state) host.Frame(kFrame);
  state.counters["objects"] = static_cast<double>(host.engine().objectCount());
  // How many shots are in the air on average, over frames after the timed ones.
  size_t flying = 0;
  for (int i = 0; i < 200; ++i) {
    host.Frame(kFrame);
    flying += host.engine().FindObjectsOfType<Projectile>().size();
  }
  state.counters["projectiles"] = static_cast<double>(flying) / 200;
  state.counters["caught"] = Car::Robber && Car::Robber->Health > 0 ? 0 : 1;
  state.counters["cops"] = Car::CopsCount;
  engine::log::SetStderr(true);
}
// 40 s of game time, well within the chase.
BENCHMARK(BM_HeaviestChaseFrame)->Arg(0)->Arg(1)->Iterations(1600)->Unit(benchmark::kMicrosecond);

// A free spot on the road behind the robber for one more police car, or false.
bool SpotBehind(const RobberCar& robber, glm::vec3& spot) {
  const engine::Transform& t = robber.transform();
  const uint32_t road = engine::Layers::Mask({"Road"});
  const uint32_t inTheWay = road | engine::Layers::Mask({"Ground", "Default"});
  for (int row = 0; row < 8; ++row)
    for (float side : {-2.5f, 2.5f}) {
      const glm::vec3 above = t.position() - t.forward() * (10.0f + 7.0f * static_cast<float>(row)) + t.right() * side +
                              glm::vec3(0, 8, 0);
      engine::RaycastHit hit;
      // The road first: no house, kerb or river bank over the spot.
      if (!engine::Physics::Raycast(above, {0, -1, 0}, hit, 12, inTheWay) || !((road >> hit.object->layer()) & 1u))
        continue;
      if (engine::Physics::CheckSphere(hit.point + glm::vec3(0, 1, 0), 3.0f, engine::Layers::Mask({"Car"}))) continue;
      spot = hit.point + glm::vec3(0, 0.3f, 0);
      return true;
    }
  return false;
}

// What one police car adds to a chase frame: level 12 with its street life, timed first with
// the robber alone and then with 16 police cars chasing it (kept in the chase and unhurt),
// in the same run; the time is the difference over 16 (a frame is 1/40 s of game time). A pile
// of cars is chaotic: each iteration is another chase (its own seed, the cars called at
// another point of the route), and the figures are their means.
void BM_PerPoliceCar(benchmark::State& state) {
  constexpr int kCops = 16, kFrames = 1600;
  engine::log::SetStderr(false);
  double alone = 0, chased = 0;
  int cops = 0, chases = 0;
  for (auto _ : state) {
    pursuit::GameOptions options;
    options.startLevel = 12;
    options.seed = static_cast<uint64_t>(chases + 1);
    pursuit::GameHost host(options);
    RobberCar* robber = StartLevel12(host);
    if (!robber) {
      state.SkipWithError("no robber");
      break;
    }
    auto timeFrames = [&] {
      const auto began = std::chrono::steady_clock::now();
      for (int i = 0; i < kFrames; ++i) host.Frame(kFrame);
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / kFrames;
    };
    for (int i = 0; i < 80 + 400 * chases; ++i) host.Frame(kFrame);
    const double none = timeFrames();
    // One car a frame, each on the road behind the robber where no car stands yet.
    for (int called = 0, tries = 0; called < kCops && tries < 400 && Car::Robber; ++tries) {
      glm::vec3 spot;
      if (SpotBehind(*Car::Robber, spot))
        bench::KeepInTheChase(engine::Instantiate(content::PoliceCarTemplate(called % 4), spot, Car::Robber->transform().rotation())),
            ++called;
      host.Frame(kFrame);
    }
    for (int i = 0; i < 120; ++i) host.Frame(kFrame);  // under way, ramming
    const double sixteen = timeFrames();
    cops += Car::CopsCount;
    state.SetIterationTime((sixteen - none) / kCops);
    alone += none;
    chased += sixteen;
    ++chases;
  }
  if (chases > 0) {
    state.counters["alone_us"] = alone / chases * 1e6;
    state.counters["with_16_us"] = chased / chases * 1e6;
    state.counters["cops"] = static_cast<double>(cops) / chases;
  }
  engine::log::SetStderr(true);
}
BENCHMARK(BM_PerPoliceCar)->Iterations(4)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
