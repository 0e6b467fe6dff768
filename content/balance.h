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

struct Balance {
  float robberDamageOut = 1;
  float robberShootTimer = 2;
  float robberCollisionMult = 5;
  float policeTopSpeed = 30;
  float policeTargetSpeed = 22;
  float policeCornerSpeed = 9;
  float policeCollisionMult = 5;
  float policeMaxDistance = 30;
  float loseTimer = 12;
  std::vector<ActionBalance> actions;

  // The entry of this key; throws when the file has none.
  const ActionBalance& Action(int type, int subtype) const;
};

// Parsed at first use; a broken file throws with the file and the field.
const Balance& GameBalance();

}  // namespace pursuit::content
