#pragma once
// The action bar: decides whether a press may act, charges the price, spawns police cars at
// a free spot on the road behind the robber, counts them against a limit, and brings the
// tank after its rewarded advertisement.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/shell/action_bar_port.h"
#include "game/shell/energy_port.h"
#include "game/shell/support_units_port.h"
#include "game/shell/tutorial_port.h"

namespace engine {
class Template;
class Text;
}  // namespace engine

namespace pursuit {

class PlayerAction;

class Buttons : public engine::Component {
 public:
  float distStep = 3;            // metres between the spawn grid's points
  float spawnCheckRadius = 1.65f;
  float distToCorner = 2;
  float diactiveTime12WhenPressed = 0.5f;
  const engine::Template* puffEffect = nullptr;
  std::vector<engine::Ref<engine::Text>> copCountsText;  // "count/limit"
  std::array<int, 2> maxCop{4, 3};
  engine::Ref<engine::SceneObject> effect;
  std::array<int, 2> copCount{0, 0};  // 0: police cars alive
  engine::Ref<ActionBarPort> actionBar;  // the catalogue and the buttons' states; nothing acts without it
  engine::Ref<EnergyPort> energy;        // what a press is paid from
  engine::Ref<TutorialPort> tutorial;
  engine::Ref<SupportUnitsPort> supportUnits;  // the level's units and the roadblock window

  void Start() override;

  void ButtonClick(int button);
  glm::vec3 GetSpawnPos() const;
  void SpawnCop(int cop, glm::vec3 spawnPos);
  void UpdateCopCounts();
  void StartHelicopter(PlayerAction& action);
  void SpawnTank();
  engine::Routine Restore12();

 private:
  void ShootingAction(PlayerAction& action);
  PlayerAction* ActiveAction(int type) const;
  bool TutorialRunning() const;
  void Spend(const PlayerAction& action);
  engine::Subscription reward_;
  engine::Subscription closed_;
  bool tankAdShown_ = false;  // the tank's advertisement shows, the police button greyed for it
};

}  // namespace pursuit
