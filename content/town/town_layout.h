#pragma once
// A town laid out: everything the builder puts into a scene, computed from its description
// without an engine, so that validation and tests need none.
#include <optional>
#include <string>
#include <vector>

#include "content/town/geometry.h"
#include "content/town/road_network.h"
#include "content/town/town_plan.h"

namespace pursuit::content::town {

// Heights in metres above the road surface (y = 0).
inline constexpr float kGroundTop = -0.05f;
inline constexpr float kWaterTop = -0.03f;
inline constexpr float kSidewalkTop = 0.15f;
inline constexpr float kMarkingTop = 0.02f;
inline constexpr float kRailingTop = 1.1f;
inline constexpr float kDeckBottom = -1.2f;

struct Building {
  Strip footprint;  // along the street it faces
  float height = 10;
  engine::Color color;
  int source = -1;  // index in town.buildings
};

// A stretch of road over the river.
struct Bridge {
  int segment = 0;
  Interval span;  // along the segment, over the water
};

struct TownLayout {
  RoadNetwork roads;
  std::vector<Strip> sidewalks;
  std::vector<Strip> markings;  // centre-line dashes
  std::vector<Bridge> bridges;
  std::vector<Strip> decks;     // under the bridges
  std::vector<Strip> railings;  // along both sides of the bridges
  std::vector<Strip> water;
  std::vector<Building> buildings;
  Bounds ground;
  engine::Color groundColor;
  float sidewalkWidth = 3;
  float navCellSize = 0.6f;
  int navTileSize = 128;
  StreetPlan street;
};

// The layout, or nothing with error set to "town.<field>: <what is wrong>".
std::optional<TownLayout> LayoutTown(const TownPlan& plan, std::string& error);

}  // namespace pursuit::content::town
