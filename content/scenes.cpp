/*
 * Hands the scene manager a builder for each of the game's scenes, by index and name. The layers
 * and the car template are seen to first, before a scene is registered.
 */
#include "content/scenes.h"

#include "content/main_scene.h"
#include "content/vehicles/car_template.h"
#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "game/util/game_layers.h"

namespace pursuit::content {

void RegisterLayers() {
  for (const GameLayers::Named& l : GameLayers::Names) engine::Layers::SetName(l.layer, l.name);
  // The loop takes in StreetIdle itself, so idle pieces do not touch one another either.
  for (int layer = 0; layer < engine::Layers::Count; ++layer)
    if (layer != GameLayers::Car) engine::Physics::IgnoreLayerCollision(GameLayers::StreetIdle, layer);
}

void RegisterScenes(engine::SceneManager& scenes) {
  RegisterLayers();
  CarTemplate();
  scenes.Register(MainSceneIndex, MainSceneName, BuildMainScene);
  // level is captured by value, as the builder can run after the loop has ended.
  for (int level = 1; level <= LevelsCount; ++level)
    scenes.Register(level, LevelSceneName(level), [level](engine::Scene& s) { BuildLevelScene(s, level); });
  scenes.Register(HubSceneIndex, HubSceneName, BuildHubScene);
}

}  // namespace pursuit::content
