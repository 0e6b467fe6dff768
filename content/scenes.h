#pragma once
#include "game/core/scene_kind.h"

namespace engine {
class SceneManager;
}

namespace pursuit::content {

// Which build index is which scene is the game's (game/core/scene_kind.h); content builds them.
using pursuit::HubSceneIndex;
using pursuit::LevelSceneName;
using pursuit::LevelsCount;
using pursuit::MainSceneIndex;

// The main scene at 0, "Level1".."Level12" at 1..12, and the hub "Hab".
void RegisterScenes(engine::SceneManager& scenes);
// Gives the engine the names of the game's layers (game/util/game_layers.h) and keeps idle
// street life out of every contact but a car's.
void RegisterLayers();

}  // namespace pursuit::content
