/*
 * Declares the builders that fill a scene: main, hub or numbered level.
 */
#pragma once
#include "engine/core/scene.h"

namespace pursuit::content {
void BuildMainScene(engine::Scene& scene);
void BuildHubScene(engine::Scene& scene);
void BuildLevelScene(engine::Scene& scene, int level);
}  // namespace pursuit::content
