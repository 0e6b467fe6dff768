#pragma once
// The numbers the chase is balanced by: the catalogue's prices, the units' health and
// damage, the robber's and the police's tuning. From content/levels/balance.json, built in.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/actions/player_action.h"

namespace pursuit::content {

struct ActionBalance {
  glm::ivec2 key{0, 0};
  std::string name;
  ActionType action = ActionType::Summon;
  int price = 0;
  float health = 0;  // 0: the unit carries no vehicle
  float damageOut = 1;
  int startLevel = 1;
};

// The support units' own numbers; the defaults are the units' own.
struct UnitBalance {
  float sniperDamage = 50;
  int rocketDamage = 60;
  float rocketRadius = 8;
  float rocketSpeed = 40;
  float rocketTimeOut = 4;
  float helicopterDamagePerDist = 0.5f;
  float helicopterShootTimer = 2;
  float helicopterLifeTime = 5;
  float spikesDamage = 10;
  float minesDamage = 30;
  float blockWindowSeconds = 6;  // real seconds
  float tankDamagePerDist = 1;
  float tankShootTimer = 2;
  float tankKeepBack = 0;  // metres it holds behind the robber; 0 drives into it
};

struct Balance {
  float robberDamageOut = 1;
  float robberShootTimer = 2;
  float robberCollisionMult = 5;
  float policeTopSpeed = 30;
  float policeTargetSpeed = 22;
  float policeCornerSpeed = 9;
  float policeCollisionMult = 5;
  float policeMaxDistance = 30;
  float policeKeepBack = 0;  // metres a police car holds behind the robber; 0 drives into it
  float policeFollowGap = 0;  // metres it holds behind the police car ahead in its lane; 0 none
  float loseTimer = 12;
  std::vector<ActionBalance> actions;
  UnitBalance units;

  // The entry of this key; throws when the file has none.
  const ActionBalance& Action(int type, int subtype) const;
};

// Parsed at first use; a broken file throws with the file and the field.
const Balance& GameBalance();

}  // namespace pursuit::content
