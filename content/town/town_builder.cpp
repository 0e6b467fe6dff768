#include "content/town/town_builder.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/levels.h"
#include "content/meshes/meshes.h"
#include "content/palette.h"
#include "content/town/robber_route.h"
#include "content/town/town_nav_mesh.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/static_batch.h"
#include "engine/view/mesh_renderer.h"
#include "engine/view/static_meshes.h"
#include "game/util/game_layers.h"

namespace pursuit::content {
namespace {

using town::Strip;

constexpr engine::Color kAsphalt = palette::Asphalt;
constexpr engine::Color kKerb = palette::Sidewalk;
constexpr engine::Color kPaint = palette::LaneLine;
constexpr engine::Color kWater = palette::Water;
constexpr engine::Color kDeck{0.55f, 0.55f, 0.56f, 1};
constexpr engine::Color kRailing{0.36f, 0.36f, 0.40f, 1};
constexpr float kRoadThickness = 0.1f;  // of the drawn surface, below y = 0
constexpr float kRoadSeam = 0.05f;       // metres a road piece's collider reaches past each end

engine::SceneObject& Group(engine::Scene& scene, engine::SceneObject& parent, const char* name, int layer) {
  engine::SceneObject& o = scene.CreateObject(name, &parent.transform());
  o.SetLayer(layer);
  return o;
}

// A box over a strip, from bottom to top, drawn in one colour and solid if asked.
engine::SceneObject& Slab(engine::SceneObject& parent, const char* name, const Strip& s, float bottom, float top,
                          engine::Color color, bool solid) {
  engine::SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
  o.SetLayer(parent.layer());
  glm::vec2 c = s.center();
  // Strip coordinates go in as local ones, so the town and its slab groups must not be moved,
  // turned or scaled.
  o.transform().SetLocalPosition({c.x, (bottom + top) / 2, c.y});
  // Local z runs along the strip and x across it, hence the order of width and length in the
  // scale.
  o.transform().SetLocalRotation(engine::LookRotation({s.dir.x, 0, s.dir.y}));
  o.transform().SetLocalScale({s.width(), top - bottom, s.length()});
  auto& mesh = o.AddComponent<engine::MeshRenderer>();
  mesh.mesh = "box";
  mesh.color = color;
  // Only tall boxes cast shadows: railings of 1.1 m do, sidewalks of 0.15 + 0.05 = 0.2 m do not.
  mesh.castShadows = top - bottom > 0.5f;
  if (solid) o.AddComponent<engine::BoxCollider>();
  return o;
}

void Ground(engine::SceneObject& town, const town::TownLayout& t) {
  engine::SceneObject& g = Group(town.scene(), town, "Ground", GameLayers::Ground);
  glm::vec2 c = (t.ground.min + t.ground.max) / 2.0f, size = t.ground.max - t.ground.min;
  g.transform().SetLocalPosition({c.x, town::kGroundTop, c.y});
  g.transform().SetLocalScale({size.x, 1, size.y});
  auto& mesh = g.AddComponent<engine::MeshRenderer>();
  mesh.mesh = "plane";
  mesh.color = t.groundColor;
  mesh.castShadows = false;
  // A thick slab under the plane, so nothing falls through it.
  g.AddComponent<engine::BoxCollider>().center = {0, -0.5f, 0};
}

void Roads(engine::SceneObject& town, const town::TownLayout& t, std::string_view fileName) {
  engine::SceneObject& roads = Group(town.scene(), town, "Roads", GameLayers::Road);
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  t.roads.Triangles(vertices, indices);
  auto& surface = roads.AddComponent<engine::NavMeshSurface>();
  surface.settings = NavMeshSettingsFor(t);
  // The baked mesh is the file's: a build that lays the same file out a hair differently
  // (the web's) still takes it.
  const std::optional<std::string_view> text = LevelFileText(fileName);
  const std::optional<uint64_t> bakedFrom =
      text ? std::optional(engine::NavMesh::SourceKey(*text, surface.settings)) : std::nullopt;
  if (!surface.Build(vertices, indices, BakedNavMesh(fileName), bakedFrom))
    throw std::runtime_error(std::string(fileName) + ": town.roads: no navigation mesh (" + surface.errorMessage() + ")");
  // The road's pieces are solid slabs in the town's batch, not a mesh of the same surface:
  // Bullet meets a car on a slab with its quick box test, and a ray down with one box. Each
  // reaches a little past its ends, so a ray down on the seam at a junction finds road.
  for (const town::RoadSegment& s : t.roads.segments()) {
    engine::SceneObject& piece = Slab(roads, "Road", s.Surface(), -kRoadThickness, 0, kAsphalt, true);
    piece.GetComponent<engine::BoxCollider>()->size.z = 1 + 2 * kRoadSeam / s.Surface().length();
  }

  // Markings carry no collider: cars and rays see only the road under them.
  engine::SceneObject& markings = Group(town.scene(), town, "Markings", GameLayers::Road);
  for (const Strip& m : t.markings) Slab(markings, "Dash", m, 0, town::kMarkingTop, kPaint, false);

  engine::SceneObject& sidewalks = Group(town.scene(), town, "Sidewalks", GameLayers::Ground);
  for (const Strip& s : t.sidewalks) Slab(sidewalks, "Sidewalk", s, town::kGroundTop, town::kSidewalkTop, kKerb, true);
}

void Water(engine::SceneObject& town, const town::TownLayout& t) {
  // Decks and railings come only from river crossings, so a town without water has none to build
  // either.
  if (t.water.empty()) return;
  engine::SceneObject& water = Group(town.scene(), town, "River", engine::Layers::Default);
  for (const Strip& w : t.water) Slab(water, "Water", w, town::kGroundTop, town::kWaterTop, kWater, false);
  engine::SceneObject& bridges = Group(town.scene(), town, "Bridges", engine::Layers::Default);
  for (const Strip& d : t.decks) Slab(bridges, "Deck", d, town::kDeckBottom, -kRoadThickness, kDeck, false);
  // Railings keep cars on the bridge.
  for (const Strip& r : t.railings) Slab(bridges, "Railing", r, 0, town::kRailingTop, kRailing, true);
}

void Buildings(engine::SceneObject& town, const town::TownLayout& t) {
  engine::SceneObject& buildings = Group(town.scene(), town, "Buildings", engine::Layers::Default);
  for (const town::Building& b : t.buildings) {
    engine::SceneObject& o = Slab(buildings, "Building", b.footprint, town::kGroundTop, b.height, b.color, true);
    // Replaces the plain box with a mesh chosen by floor count. The height is the one the slab was
    // scaled to, from the ground top: b.height = 10 gives 10.05. The box collider stays.
    o.GetComponent<engine::MeshRenderer>()->mesh = "building_" + std::to_string(BuildingFloors(b.height - town::kGroundTop));
  }
}

}  // namespace

engine::SceneObject& BuildTown(engine::Scene& scene, const town::TownLayout& t, std::string_view fileName) {
  engine::SceneObject& town = scene.CreateObject("Town");
  // The ground, kerbs, railings and houses never move: one physics object per layer, and a
  // few large buffers for the window to draw.
  town.AddComponent<engine::StaticBatch>();
  town.AddComponent<engine::StaticMeshes>();
  Ground(town, t);
  Roads(town, t, fileName);
  Water(town, t);
  Buildings(town, t);
  return town;
}

RobberRoute& BuildRobberRoute(engine::Scene& scene, const RobberData& robber) {
  engine::SceneObject& o = scene.CreateObject("RobberRoute");
  auto& route = o.AddComponent<RobberRoute>();
  for (glm::vec2 p : robber.route) route.waypoints.push_back({p.x, 0, p.y});
  route.loop = robber.loop;
  route.startPosition = {robber.start.x, 0, robber.start.y};
  glm::vec2 dir = town::DirectionOf(robber.heading);
  route.startRotation = engine::LookRotation({dir.x, 0, dir.y});
  // An index into the waypoints, which therefore have to keep the order of robber.route.
  route.firstWaypoint = robber.startLeg;
  route.health = robber.health;
  o.transform().SetPositionAndRotation(route.startPosition, route.startRotation);
  return route;
}

}  // namespace pursuit::content
