#pragma once
#include <string>

namespace engine {
class SceneManager;
}

namespace pursuit::content {

constexpr int MainSceneIndex = 0;
constexpr int LevelsCount = 12;
constexpr int HubSceneIndex = LevelsCount + 1;

// The main scene at 0, "Level1".."Level12" at 1..12, and the hub "Hab".
void RegisterScenes(engine::SceneManager& scenes);
// Names the layers the game tests by name.
void RegisterLayers();

std::string LevelSceneName(int level);

}  // namespace pursuit::content
