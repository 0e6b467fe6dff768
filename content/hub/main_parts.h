#pragma once
// The main scene's parts of money and items: the money counter, the prison income and the
// item collection screen, handed to the registry.
#include "engine/core/scene.h"

namespace pursuit {
class MainScript;
}

namespace pursuit::content {

void BuildMoneyAndItems(engine::Scene& scene, engine::SceneObject& canvas, MainScript& main);

}  // namespace pursuit::content
