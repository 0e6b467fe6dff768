#pragma once
// The heaviest chase a player meets in level 12: around the robber, four police cars and the
// tank firing, the helicopter shooting, a rocket on its way and three roadblocks ahead, all
// made to last so the load holds for as long as a benchmark measures.
#include <glm/glm.hpp>

#include "content/actions/action_templates.h"
#include "content/vehicles/chase_cars.h"
#include "engine/scene/templates.h"
#include "game/actions/helicopter.h"
#include "game/actions/rocket.h"
#include "game/actions/tank_fire.h"
#include "game/core/game_script.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"

namespace bench {

// The robber outlives the measurement, and is not caught by standing still at its route's end.
inline void KeepTheRobber(pursuit::RobberCar& robber) {
  robber.MaxHealth = robber.Health = 1e9f;
  robber.minDistPerPosUpdate = -1;
}

// The police outlast the measurement too, however far behind they fall, so no lose timer ends
// the chase and the count stays. The leash also scales their damage: at 10 km it is about 1000
// a second against the robber's 1e9.
inline void KeepInTheChase(engine::SceneObject& car) {
  if (auto* cop = car.GetComponent<pursuit::PoliceCar>()) {
    cop->MaxHealth = cop->Health = 1e9f;
    cop->maxDistance = 1e4f;
  }
}

inline void CallTheUnits(pursuit::RobberCar& robber) {
  using namespace pursuit;
  const engine::Transform& t = robber.transform();
  const glm::vec3 p = t.position(), f = t.forward(), r = t.right();
  auto keep = KeepInTheChase;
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

}  // namespace bench
