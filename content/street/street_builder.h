#pragma once
// Puts a town's street life into a scene under one "Street" object: passers-by on their
// paths, traffic on its loops, piles of loose objects and fences.
#include "content/town/town_layout.h"
#include "engine/core/scene.h"

namespace pursuit::content {

struct StreetCounts {
  int walkers = 0, traffic = 0, piles = 0, fences = 0;
};

// What the plan makes in a town, the scattered entries included.
StreetCounts CountStreet(const town::TownLayout& town);
engine::SceneObject& BuildStreet(engine::Scene& scene, const town::TownLayout& town);

}  // namespace pursuit::content
