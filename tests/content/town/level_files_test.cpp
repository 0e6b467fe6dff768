// Every level file and the hub's: it parses, its scene builds, the robber's route lies on
// the road and is driveable on the navigation mesh, no building stands in the street, and
// no two towns share a street plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "content/town/robber_route.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "game/core/game_script.h"
#include "game/util/game_layers.h"
#include "tests/content/town/town_fixture.h"

namespace pursuit {
namespace {

using testing::TownSceneTest;

// Loads each town's scene and probes it with downward rays, so the checks rest on the colliders
// and navigation mesh that were built as well as on the file's data. The parameter is a scene's
// build index, and the helpers turn it into the matching layout or name, with the hub as a special
// case. Building and street checks run for levels and hub alike, route checks for levels only. The
// plain tests at the end load no scene and compare the level data itself.
engine::SceneObject* Child(const engine::SceneObject& o, const std::string& name) {
  for (const auto& c : o.children())
    if (c->name == name) return c.get();
  return nullptr;
}

// Looks at top-level objects only and gives null when none has the name. Objects further down are
// reached by passing the result to Child.
engine::SceneObject* Root(const engine::Scene& s, const std::string& name) {
  for (const auto& r : s.roots())
    if (r->name == name) return r.get();
  return nullptr;
}

const content::town::TownLayout& TownOf(int buildIndex) {
  return buildIndex == content::HubSceneIndex ? content::Hub().town : content::Level(buildIndex).town;
}

std::string SceneName(int buildIndex) {
  return buildIndex == content::HubSceneIndex ? "Hub" : content::LevelSceneName(buildIndex);
}

// The parameter runs from 1 up to and including the hub's index.
class TownFileTest : public TownSceneTest, public ::testing::WithParamInterface<int> {};
// A suite of its own because the hub has no robber route, so it is instantiated over the level
// numbers alone.
class LevelRouteTest : public TownFileTest {};

TEST_P(TownFileTest, BuildsWithItsRoadsOnTheRoadLayerAndANavigationMesh) {
  const int index = GetParam();
  // The file is checked before the scene is loaded, so a bad file fails with its own parse error
  // instead of a bare null scene.
  ASSERT_TRUE(index == content::HubSceneIndex ? static_cast<bool>(content::HubFile())
                                              : static_cast<bool>(content::LevelFile(index)))
      << (index == content::HubSceneIndex ? content::HubFile().error : content::LevelFile(index).error);
  engine::Scene* scene = Load(index);
  ASSERT_NE(scene, nullptr);
  engine::NavMeshSurface* surface = engine::NavMeshSurface::ForScene(*scene);
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(surface->hasMesh()) << surface->errorMessage();

  // Every junction of the town is road, on the road layer, with the surface at y = 0.
  for (const content::town::RoadNode& node : TownOf(index).roads.nodes()) {
    engine::RaycastHit hit;
    // Plan points are two-dimensional, and their y is the world's z.
    ASSERT_TRUE(Under(node.at, GameLayers::Road, &hit)) << node.at.x << ", " << node.at.y;
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  }
  // The hub stops here, as the level controller and the news belong to levels.
  if (index == content::HubSceneIndex) return;
  EXPECT_EQ(scene->roots().front()->name, "GameScript") << "the level controller is built first";
  EXPECT_EQ(GameScript::Instance()->NewsText, content::Level(index).news);
}

TEST_P(LevelRouteTest, TheRobbersRouteLiesOnTheRoadAndEveryLegHasAPathAlongIt) {
  const int index = GetParam();
  engine::Scene* scene = Load(index);
  ASSERT_NE(scene, nullptr);
  engine::SceneObject* routeObject = Root(*scene, "RobberRoute");
  ASSERT_NE(routeObject, nullptr);
  const RobberRoute& route = *routeObject->GetComponent<RobberRoute>();
  ASSERT_EQ(route.waypoints.size(), content::Level(index).robber.route.size());

  for (size_t i = 0; i < route.waypoints.size(); ++i)
    EXPECT_TRUE(Under({route.waypoints[i].x, route.waypoints[i].z}, GameLayers::Road)) << "waypoint " << i;
  EXPECT_TRUE(Under({route.startPosition.x, route.startPosition.z}, GameLayers::Road)) << "start";
  // A dot product above 0.8 allows about 37 degrees between the robber's forward axis and the way
  // to its first waypoint. The start must not coincide with that waypoint, as a zero vector has no
  // direction to normalize.
  glm::vec3 toFirst = route.waypoints[static_cast<size_t>(route.firstWaypoint)] - route.startPosition;
  EXPECT_GT(glm::dot(glm::normalize(toFirst), route.startRotation * glm::vec3(0, 0, 1)), 0.8f)
      << "the robber starts facing its first waypoint";

  const engine::NavMesh& mesh = *engine::NavMeshSurface::ForScene(*scene)->mesh();
  // A loop has one more leg, from the last waypoint back to the first: five waypoints make five
  // legs in a loop and four otherwise. The modulo below does the wrapping.
  const size_t legs = route.waypoints.size() - (route.loop ? 0 : 1);
  for (size_t i = 0; i < legs; ++i) {
    glm::vec3 a = route.waypoints[i], b = route.waypoints[(i + 1) % route.waypoints.size()];
    engine::NavPath path = mesh.FindPath(a, b);
    ASSERT_TRUE(path.found()) << "leg " << i;
    // A partial path stops short of its goal, so being found is not enough to show that the leg
    // can be driven.
    EXPECT_FALSE(path.partial) << "leg " << i;
    EXPECT_LT(glm::distance(path.corners.back(), b), 1.5f) << "leg " << i;
    for (size_t c = 0; c + 1 < path.corners.size(); ++c) {
      glm::vec3 p = path.corners[c], q = path.corners[c + 1];
      // Samples about once a metre, both ends included: 7.6 m gives 7 steps and 8 points. The
      // minimum of 1 avoids dividing by zero when two corners nearly coincide.
      const int steps = std::max(1, static_cast<int>(glm::distance(p, q)));
      for (int s = 0; s <= steps; ++s) {
        glm::vec3 x = p + (q - p) * (static_cast<float>(s) / static_cast<float>(steps));
        ASSERT_TRUE(Under({x.x, x.z}, GameLayers::Road)) << "leg " << i << " leaves the road at " << x.x << ", " << x.z;
      }
    }
  }
}

TEST_P(TownFileTest, NoBuildingStandsOnARoadOrASidewalk) {
  engine::Scene* scene = Load(GetParam());
  ASSERT_NE(scene, nullptr);
  engine::SceneObject* buildings = Child(*Root(*scene, "Town"), "Buildings");
  ASSERT_NE(buildings, nullptr);
  ASSERT_GT(buildings->children().size(), 10u);
  constexpr uint32_t under = GameLayers::GroundAndRoad;
  for (const auto& b : buildings->children()) {
    ASSERT_NE(b->GetComponent<engine::BoxCollider>(), nullptr);
    // Roads and sidewalks are longer than any building is wide, so one that reaches under
    // a building crosses its outline.
    glm::vec3 size = b->transform().lossyScale();
    // The outline in the building's local space, with the first corner repeated so that side + 1
    // is valid for the fourth side.
    const glm::vec2 corners[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}};
    for (int side = 0; side < 4; ++side) {
      glm::vec2 a = corners[side], c = corners[side + 1];
      // Local sides have length 1, so scaling gives metres. On a 20 by 10 building the first side
      // is 20 m, which makes 14 steps of about 1.4 m.
      const float metres = glm::length((c - a) * glm::vec2(size.x, size.z));
      const int steps = std::max(1, static_cast<int>(std::ceil(metres / 1.5f)));
      // Stops before the far corner, which the next side samples as its start.
      for (int k = 0; k < steps; ++k) {
        glm::vec2 local = a + (c - a) * (static_cast<float>(k) / static_cast<float>(steps));
        glm::vec3 p = b->transform().TransformPoint({local.x, 0, local.y});
        engine::RaycastHit hit;
        // The ray runs from 5 above the ground to 5 below it and sees only the ground and road
        // layers.
        ASSERT_TRUE(engine::Physics::Raycast({p.x, 5, p.z}, {0, -1, 0}, hit, 10, under)) << p.x << ", " << p.z;
        ASSERT_NE(hit.object->layer(), GameLayers::Road) << "on the road at " << p.x << ", " << p.z;
        // A sidewalk is told by its height, not its layer: a hit at 0.1 or above counts as one.
        ASSERT_LT(hit.point.y, 0.1f) << "on a sidewalk at " << p.x << ", " << p.z;
      }
    }
  }
}

std::string NameOf(const ::testing::TestParamInfo<int>& param) { return SceneName(param.param); }
// Range leaves out its end value, hence the + 1 here and in the next line.
INSTANTIATE_TEST_SUITE_P(AllTowns, TownFileTest, ::testing::Range(1, content::HubSceneIndex + 1), NameOf);
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelRouteTest, ::testing::Range(1, content::LevelsCount + 1), NameOf);

TEST(TownFiles, NoTwoTownsShareTheirStreetPlan) {
  using Key = std::tuple<int, int, int, int>;
  // Reduces a town to a set of streets that can be compared. Ends are rounded to whole metres and
  // put in a fixed order, so direction does not matter: (50.2, 0) to (-49.8, 0) becomes (-50, 0,
  // 50, 0).
  auto plan = [](int index) {
    std::set<Key> streets;
    for (const auto& s : TownOf(index).roads.segments()) {
      auto a = glm::round(s.a), b = glm::round(s.b);
      if (std::tie(a.x, a.y) > std::tie(b.x, b.y)) std::swap(a, b);
      streets.insert({static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)});
    }
    return streets;
  };
  for (int i = 1; i <= content::HubSceneIndex; ++i)
    for (int j = i + 1; j <= content::HubSceneIndex; ++j) {
      std::set<Key> a = plan(i), b = plan(j);
      size_t shared = static_cast<size_t>(std::count_if(a.begin(), a.end(), [&](const Key& k) { return b.count(k) > 0; }));
      // Fewer than a quarter of the smaller town's streets may be shared: with 40 streets, 9 pass
      // and 10 fail.
      EXPECT_LT(shared * 4, std::min(a.size(), b.size())) << SceneName(i) << " and " << SceneName(j) << " share "
                                                          << shared << " streets";
    }
}

TEST(TownFiles, LevelValuesAndTownFeatures) {
  struct Case {
    int level;
    std::array<bool, 4> buttons;
    size_t bridges;
  };
  const std::array<bool, 4> all{true, true, true, true};
  // Each row gives the level, its four button flags and its number of bridges, so a change to
  // either in a level file must be made here too.
  const Case cases[] = {
      {1, {true, false, false, true}, 0}, {2, {true, true, false, true}, 0}, {3, all, 0}, {4, all, 0},
      {5, all, 0}, {6, all, 2}, {7, all, 0}, {8, all, 0}, {9, all, 0}, {10, all, 0}, {11, all, 3}, {12, all, 4},
  };
  for (const Case& c : cases) {
    const content::LevelData& d = content::Level(c.level);
    EXPECT_EQ(d.buttons, c.buttons) << c.level;
    EXPECT_EQ(d.town.bridges.size(), c.bridges) << c.level;
    EXPECT_EQ(d.fileName, content::LevelFileName(c.level));
    EXPECT_FALSE(d.news.empty());
    EXPECT_GT(d.itemAmount, 0);
  }
  // Later chases are longer: the last route is the longest.
  auto length = [](int level) {
    const auto& r = content::Level(level).robber.route;
    float total = 0;
    // Adds up the legs between neighbouring waypoints. The way back to the start of a loop is not
    // counted, and a route of fewer than two points has length 0.
    for (size_t i = 1; i < r.size(); ++i) total += glm::distance(r[i - 1], r[i]);
    return total;
  };
  // Each level is measured against the last one, not against its neighbour, so a middle level may
  // be shorter than the one before it.
  for (int level = 1; level < content::LevelsCount; ++level) EXPECT_LT(length(level), length(content::LevelsCount));
  EXPECT_LT(length(1), length(6));
}

}  // namespace
}  // namespace pursuit
