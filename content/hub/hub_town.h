#pragma once
// The hub's town from content/levels/hub.json: the streets and houses like a level's town,
// and the hub's own places: the buildings of each town stage, the prison with its
// prisoners, the parked police cars and the paths people walk.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "game/hub/rob_hub.h"

namespace pursuit {
class Prisoner;
}

namespace pursuit::content {

struct HubTown {
  std::vector<StagesBuildings> stages;
  std::vector<engine::Ref<engine::SceneObject>> copCars;
  std::vector<engine::Ref<Prisoner>> prisoners;
  engine::Ref<engine::SceneObject> puff;
};

HubTown BuildHubTown(engine::Scene& scene, int prisonerCount);

}  // namespace pursuit::content
