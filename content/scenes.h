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
// Names the layers the game tests by name.
void RegisterLayers();

}  // namespace pursuit::content
