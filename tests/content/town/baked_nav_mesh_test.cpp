// The navigation meshes baked into the game at build time: one for every level file and
// the hub's, and each answers paths exactly like a mesh built now from the same file.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "content/levels.h"
#include "content/scenes.h"
#include "content/town/town_nav_mesh.h"
#include "engine/core/engine.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace pursuit::content {
namespace {

struct Town {
  std::string fileName;
  const town::TownLayout* layout;
};

std::vector<Town> Towns() {
  std::vector<Town> towns{{std::string(HubFileName), &Hub().town}};
  for (int level = 1; level <= LevelsCount; ++level) towns.push_back({LevelFileName(level), &Level(level).town});
  return towns;
}

TEST(BakedNavMesh, EveryTownHasOneAndItAnswersLikeAFreshBuild) {
  for (const Town& t : Towns()) {
    SCOPED_TRACE(t.fileName);
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    t.layout->roads.Triangles(vertices, indices);
    const engine::NavMeshSettings settings = NavMeshSettingsFor(*t.layout);
    const std::span<const unsigned char> baked = BakedNavMesh(t.fileName);
    ASSERT_FALSE(baked.empty());
    engine::NavMeshBuild loaded =
        engine::NavMesh::Load(baked, engine::NavMesh::InputKey(vertices, indices, settings), settings);
    ASSERT_TRUE(loaded) << loaded.message;
    engine::NavMeshBuild fresh = engine::NavMesh::Build(vertices, indices, settings);
    ASSERT_TRUE(fresh) << fresh.message;
    EXPECT_EQ(loaded.mesh->polyCount(), fresh.mesh->polyCount());

    // Paths between points all over the town, on the roads and off them.
    const glm::vec3 lo = fresh.mesh->boundsMin(), hi = fresh.mesh->boundsMax();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(lo.x, hi.x), z(lo.z, hi.z);
    auto anywhere = [&] { return glm::vec3(x(random), 0, z(random)); };
    int found = 0;
    for (int i = 0; i < 60; ++i) {
      const glm::vec3 from = anywhere(), to = anywhere();
      const engine::NavPath a = fresh.mesh->FindPath(from, to), b = loaded.mesh->FindPath(from, to);
      ASSERT_EQ(a.corners, b.corners) << "from " << from.x << ", " << from.z << " to " << to.x << ", " << to.z;
      EXPECT_EQ(a.partial, b.partial);
      found += a.found() ? 1 : 0;
    }
    EXPECT_GT(found, 5);
  }
}

TEST(BakedNavMesh, TheSurfaceLoadsItOnlyForTheRoadsItWasBakedFrom) {
  engine::Engine e;
  const town::TownLayout& town = Level(LevelsCount).town;
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  town.roads.Triangles(vertices, indices);
  auto& surface = e.CreateObject("Roads").AddComponent<engine::NavMeshSurface>();
  surface.settings = NavMeshSettingsFor(town);
  ASSERT_TRUE(surface.Build(vertices, indices, BakedNavMesh(LevelFileName(LevelsCount))));
  EXPECT_TRUE(surface.loaded());

  // An edited town (an overridden file, a level changed since the build): built afresh.
  vertices[0].x += 1;
  ASSERT_TRUE(surface.Build(vertices, indices, BakedNavMesh(LevelFileName(LevelsCount))));
  EXPECT_FALSE(surface.loaded());
  EXPECT_TRUE(surface.hasMesh());
}

}  // namespace
}  // namespace pursuit::content
