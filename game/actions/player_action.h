#pragma once
// One entry of the action catalogue: a unit the player can call in, under its key
// (type, subtype), with its price, icon and the template copied into the level.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/energy_port.h"

namespace engine {
class Template;
}

namespace pursuit {

// For type 1: whether the entry summons a unit (the helicopter) or opens the aim overlay.
enum class ActionType { Summon = 0, Shoot = 1 };

class PlayerAction : public engine::Component {
 public:
  std::string Name;
  glm::ivec2 Type{0, 0};  // x: the action button, y: the variant
  pursuit::ActionType ActionType = pursuit::ActionType::Summon;
  const engine::Template* Template = nullptr;
  std::string Icon;  // sprite
  int Price = 0;     // energy; 0 is free
  int StartLevel = 1;
  // The MaxHealth of the Car its template carries; 0 when it carries none. The content sets
  // it from the same data the template is built from.
  float TemplateMaxHealth = 0;
  engine::Ref<EnergyPort> energy;  // what it is paid from; without it nothing is affordable

  // Affordable now, or energy is unlimited.
  bool Enable() const;
  int GetHeath() const { return static_cast<int>(TemplateMaxHealth); }
  // "[(1, 0)] Sniper"
  std::string ToString() const;
};

}  // namespace pursuit
