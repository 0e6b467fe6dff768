#pragma once
// The game's scenes by build index: the one place that tells the main scene, the levels and
// the hub apart. Build index 0 is the main scene, 1..LevelsCount are "Level1".."LevelN" and
// the hub "Hab" comes after them; a negative index is no game scene (the publisher's overlay).
#include <string>
#include <string_view>

namespace pursuit {

enum class SceneKind { None, Main, Level, Hub };
std::string_view Name(SceneKind kind);

constexpr int MainSceneIndex = 0;
constexpr int LevelsCount = 12;
constexpr int HubSceneIndex = LevelsCount + 1;
constexpr const char* MainSceneName = "Main";
constexpr const char* HubSceneName = "Hab";

constexpr SceneKind KindOfScene(int buildIndex) {
  if (buildIndex == MainSceneIndex) return SceneKind::Main;
  if (buildIndex >= 1 && buildIndex <= LevelsCount) return SceneKind::Level;
  if (buildIndex == HubSceneIndex) return SceneKind::Hub;
  return SceneKind::None;
}

// The level a build index loads, 0 for any other scene.
constexpr int LevelOfScene(int buildIndex) {
  return KindOfScene(buildIndex) == SceneKind::Level ? buildIndex : 0;
}

std::string LevelSceneName(int level);

}  // namespace pursuit
