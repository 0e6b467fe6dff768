#pragma once
// The hub's screens: the start screen with the boosters, the stage bar and the prison
// income; the level preview and the set-up panel with the item grids and the play button.
#include "content/hub/hub_town.h"
#include "engine/core/scene.h"

namespace pursuit {
class HubGame;
class HabScript;
}

namespace pursuit::content {

void BuildHubUi(engine::Scene& scene, HubGame& hub, HabScript& hab, engine::SceneObject& camera);

}  // namespace pursuit::content
