#pragma once
// A town as its file describes it: roads, river and buildings before layout. The level file
// reader fills it; LayoutTown turns it into the pieces the builder puts into a scene.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/palette.h"
#include "content/town/street_plan.h"
#include "engine/core/color.h"

namespace pursuit::content::town {

struct Polyline {
  std::vector<glm::vec2> points;
  bool closed = false;
};

// One entry of town.roads: a line, loop, grid, ring or arc, expanded to centre lines.
struct RoadPlan {
  std::vector<Polyline> lines;
  float width = 10;
};

struct RiverPlan {
  Polyline line;
  float width = 30;
};

// A building the file places itself.
struct BuildingPlan {
  glm::vec2 at{0.0f};
  glm::vec2 size{10.0f};  // across (x before the turn), along (z before the turn)
  float height = 10;
  float yaw = 0;  // degrees, compass
  std::optional<engine::Color> color;
  int source = 0;  // index in town.buildings
};

// Rows of buildings along every street side, drawn from a seeded generator.
struct FrontagePlan {
  uint32_t seed = 1;
  glm::vec2 height{8, 30};  // metres, min and max
  glm::vec2 width{10, 24};  // along the street
  glm::vec2 depth{10, 18};  // away from the street
  float gap = 2;            // between neighbours
  float setback = 2;        // from the sidewalk
  float chance = 1;         // of a lot being built on
  std::vector<engine::Color> palette;
  int source = 0;
};

struct TownPlan {
  std::vector<RoadPlan> roads;
  std::optional<RiverPlan> river;
  std::vector<BuildingPlan> buildings;
  std::vector<FrontagePlan> frontage;
  float sidewalk = 3;  // width beside every road
  float margin = 60;   // ground beyond the outermost road or building
  engine::Color ground = palette::Grass;
  // The navigation mesh of the roads. Its cost grows with the cells of the town's area:
  // cells of 0.6 m (the engine's default is 0.4) build the largest town in under 20 ms on
  // a multi-core machine instead of 60. The agent's radius stays 1.2 m.
  float navCellSize = 0.6f;  // metres
  int navTileSize = 128;     // cells a side; small tiles spread the build over more threads
  StreetPlan street;
};

}  // namespace pursuit::content::town
