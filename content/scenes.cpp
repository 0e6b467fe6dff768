#include "content/scenes.h"

#include "content/main_scene.h"
#include "content/vehicles/car_template.h"
#include "engine/core/layers.h"
#include "engine/scene/scene_manager.h"
#include "game/core/level_loader.h"

namespace pursuit::content {

std::string LevelSceneName(int level) { return "Level" + std::to_string(level); }

void RegisterLayers() {
  engine::Layers::SetName(8, "Ground");
  engine::Layers::SetName(9, "Road");
  engine::Layers::SetName(10, "Car");
  engine::Layers::SetName(11, "Player");
}

void RegisterScenes(engine::SceneManager& scenes) {
  RegisterLayers();
  CarTemplate();
  scenes.Register(MainSceneIndex, "Main", BuildMainScene);
  for (int level = 1; level <= LevelsCount; ++level)
    scenes.Register(level, LevelSceneName(level), [level](engine::Scene& s) { BuildLevelScene(s, level); });
  scenes.Register(HubSceneIndex, LevelLoader::HubScene, BuildHubScene);
}

}  // namespace pursuit::content
