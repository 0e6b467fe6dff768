#pragma once
// The town's stages: every few booster upgrades the town grows a stage, which raises the
// stored maximum energy; it also shows the police cars whose items are opened.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/record/progression.h"

namespace engine {
class ParticleEffect;
class Text;
}  // namespace engine

namespace pursuit {

struct StagesBuildings {
  std::vector<engine::Ref<engine::SceneObject>> Builds;
};

class RobHub : public engine::Component {
 public:
  // Added to UpgradesNeeded at a stage-up while it is at most 6.
  int neededUpgradesPerStage = Progression::NeededUpgradesPerStage;
  int plusEnergtPerStage = Progression::EnergyPerStage;
  int maxEnergy = Progression::MaxEnergy;
  float waitAfterNewLevel = 2.5f;  // real seconds the new-stage panel stays
  engine::Ref<engine::SceneObject> puff;
  std::vector<StagesBuildings> stages;  // entry k belongs to stage k + 1
  std::vector<engine::Ref<engine::SceneObject>> copCars;  // Cop_1, Cop_2, Cop_3, Cop_4
  engine::Ref<engine::SceneObject> barPanel;
  engine::Ref<engine::SceneObject> newLevelPanel;
  engine::Ref<engine::Text> newNextLevel;
  engine::Ref<engine::Text> plusEnergy;
  engine::Ref<engine::Text> curLvl;
  engine::Ref<engine::Text> nextLvl;
  std::vector<engine::Ref<engine::SceneObject>> gridCells;
  std::vector<engine::Ref<engine::SceneObject>> gridCellsFill;
  std::vector<engine::Ref<engine::ParticleEffect>> puffsParticles;  // collected on waking

  void Awake() override;
  void Start() override;

  void CheckUpgradeStage();
  void UpdateStage(bool onInit);
  void CellsCheck();
  void UpdateCars();
  void PuffEffect();
  engine::Routine WaitAfterNewLevel();
};

}  // namespace pursuit
