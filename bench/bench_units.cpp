// The heaviest chase frame: level 12 with the robber, four police cars, the helicopter and
// the tank firing, their bullets and shells in flight, a rocket on its way and nine
// roadblock pieces on the road, against the same level with the robber alone.
#include <benchmark/benchmark.h>

#include "content/actions/action_templates.h"
#include "content/host/game_host.h"
#include "content/vehicles/chase_cars.h"
#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "game/actions/helicopter.h"
#include "game/actions/rocket.h"
#include "game/actions/tank_fire.h"
#include "game/core/game_script.h"
#include "game/record/data.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/projectile.h"
#include "game/vehicles/robber_car.h"

namespace {

using namespace pursuit;

constexpr float kFrame = 1.0f / 40;

void CallTheUnits(RobberCar& robber) {
  const engine::Transform& t = robber.transform();
  const glm::vec3 p = t.position(), f = t.forward(), r = t.right();
  // The police outlast the measurement too, so no lose timer ends the chase.
  auto keep = [](engine::SceneObject& car) {
    if (auto* cop = car.GetComponent<PoliceCar>()) cop->MaxHealth = cop->Health = 1e9f;
  };
  for (int i = 0; i < 4; ++i)
    keep(engine::Instantiate(content::PoliceCarTemplate(i),
                             p - f * (8.0f + 6.0f * static_cast<float>(i)) + r * 3.0f * static_cast<float>(i % 2), t.rotation()));
  engine::SceneObject& tank = engine::Instantiate(content::TankTemplate(), p - f * 14.0f - r * 4.0f, t.rotation());
  keep(tank);
  // Shells every quarter second and bursts every tenth: always some in flight.
  if (auto* gun = tank.GetComponentInChildren<TankFire>()) gun->shootTimer = 0.25f;
  GameScript* game = GameScript::Instance();
  auto* heli = engine::Instantiate(content::HelicopterTemplate(), p, glm::quat(1, 0, 0, 0)).GetComponent<Helicopter>();
  heli->lifeTime = 1e9f;
  heli->shootTimer = 0.1f;
  heli->startPos = {10, 12, 0};
  heli->CallOn();
  auto* rocket = engine::Instantiate(content::RocketTemplate()).GetComponent<Rocket>();
  // A slow rocket that stays on its way for the whole measurement.
  rocket->Speed = 0.5f;
  rocket->ExplodeTimeOut = 1e9f;
  if (game) {
    game->Units.Helicopter = heli;
    game->Units.Rocket = rocket;
  }
  rocket->CallOn();
  for (int i = 0; i < 3; ++i)
    engine::Instantiate(content::RoadblockTemplate(i), p + f * (40.0f + 10.0f * static_cast<float>(i)) + glm::vec3(0, 0.6f, 0),
                        t.rotation());
}

// Argument: 0 the robber alone, 1 every unit.
void BM_HeaviestChaseFrame(benchmark::State& state) {
  engine::log::SetStderr(false);
  pursuit::GameOptions options;
  options.startLevel = 12;
  pursuit::GameHost host(options);
  // Past the tutorial, whose first step would freeze the level it times.
  pursuit::SLS::Data().TutorDone.SetValue(1);
  pursuit::SLS::Data().TimerLoseTutorDone.SetValue(1);
  host.Start();
  for (int i = 0; i < 10 && !Car::Robber; ++i) host.Frame(kFrame);
  RobberCar* robber = Car::Robber.Get();
  if (!robber) {
    state.SkipWithError("no robber");
    return;
  }
  // It must outlive the measurement, and not be caught by standing still at its route's end.
  robber->MaxHealth = robber->Health = 1e9f;
  robber->minDistPerPosUpdate = -1;
  if (state.range(0) == 1) CallTheUnits(*robber);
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

}  // namespace
