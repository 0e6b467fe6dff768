#pragma once
// The developer panel in the main scene: the frame counter and one drop-down list of
// variants per action type, hidden unless the game runs for development (--dev).
#include "engine/core/scene.h"

namespace pursuit {
class PlayerActionsCollection;
}

namespace pursuit::content {

engine::SceneObject& BuildDevPanel(engine::Scene& scene, PlayerActionsCollection* catalogue);

}  // namespace pursuit::content
