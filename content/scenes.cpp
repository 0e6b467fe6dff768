#include "content/scenes.h"

#include "content/main_scene.h"
#include "content/vehicles/car_template.h"
#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"

namespace pursuit::content {

void RegisterLayers() {
  engine::Layers::SetName(8, "Ground");
  engine::Layers::SetName(9, "Road");
  engine::Layers::SetName(10, "Car");
  engine::Layers::SetName(11, "Player");
  engine::Layers::SetName(12, "Street");  // passers-by, traffic and props
  // Street life that stands or walks until a car sets it loose meets nothing but cars.
  engine::Layers::SetName(13, "StreetIdle");
  for (int layer = 0; layer < 32; ++layer)
    if (layer != 10) engine::Physics::IgnoreLayerCollision(13, layer);
}

void RegisterScenes(engine::SceneManager& scenes) {
  RegisterLayers();
  CarTemplate();
  scenes.Register(MainSceneIndex, MainSceneName, BuildMainScene);
  for (int level = 1; level <= LevelsCount; ++level)
    scenes.Register(level, LevelSceneName(level), [level](engine::Scene& s) { BuildLevelScene(s, level); });
  scenes.Register(HubSceneIndex, HubSceneName, BuildHubScene);
}

}  // namespace pursuit::content
