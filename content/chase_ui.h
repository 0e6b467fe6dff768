#pragma once
// The main scene's chase interface: the action bar with its four buttons, the energy meter,
// the lose timer, the win, continue and lose panels, and the action catalogue, all handed
// to the registry, which its units are handed in turn as their ports.
#include "engine/core/scene.h"

namespace pursuit {
class LevelLoader;
class MainScript;
}  // namespace pursuit

namespace pursuit::content {

void BuildChaseUI(engine::Scene& scene, engine::SceneObject& canvas, MainScript& main);
// The catalogue: one PlayerAction for every variant the game offers, paid from main's energy.
engine::SceneObject& BuildCatalogue(engine::Scene& scene, MainScript& main);

}  // namespace pursuit::content
