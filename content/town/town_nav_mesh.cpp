#include "content/town/town_nav_mesh.h"

#include <cmath>

namespace pursuit::content {

engine::NavMeshSettings NavMeshSettingsFor(const town::TownLayout& town) {
  engine::NavMeshSettings settings;
  // The agent keeps its size in metres whatever the town's cell size.
  const float agentRadius = settings.agentRadius();
  settings.cellSize = town.navCellSize;
  settings.walkableRadius = static_cast<int>(std::ceil(agentRadius / town.navCellSize - 1e-3f));
  settings.tileSize = town.navTileSize;
  return settings;
}

}  // namespace pursuit::content
