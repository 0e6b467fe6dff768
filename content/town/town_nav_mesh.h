#pragma once
// A town's navigation mesh: the settings it is built with, and the mesh baked from each
// level file when the game was built, so that loading a level need not run Recast.
#include <span>
#include <string_view>

#include "content/town/town_layout.h"
#include "engine/navigation/nav_mesh.h"

namespace pursuit::content {

engine::NavMeshSettings NavMeshSettingsFor(const town::TownLayout& town);

// The mesh saved at build time for the town of that file ("level05.json"), or nothing.
// It is used only while it matches the town's roads (NavMeshSurface::Build checks).
std::span<const unsigned char> BakedNavMesh(std::string_view fileName);

}  // namespace pursuit::content
