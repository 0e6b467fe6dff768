// The navigation meshes baked into the game at build time: one for every level file and
// the hub's, and each answers paths exactly like a mesh built now from the same file.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "content/levels.h"
#include "content/scenes.h"
#include "content/town/town_nav_mesh.h"
#include "engine/core/engine.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "tests/content/town/town_fixture.h"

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
        engine::NavMesh::Load(baked, engine::NavMesh::SourceKey(*LevelFileText(t.fileName), settings), settings);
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

// The web's build lays the same file out with some floats a bit apart: the file's key still
// takes the mesh baked natively, where a key of the triangles would refuse it.
TEST(BakedNavMesh, TheFilesKeyTakesItsMeshFromTrianglesAHairApart) {
  const std::string file = LevelFileName(1);
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  Level(1).town.roads.Triangles(vertices, indices);
  const engine::NavMeshSettings settings = NavMeshSettingsFor(Level(1).town);
  for (glm::vec3& v : vertices) v.z = std::nextafter(v.z, 1e9f);
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("Town", 1);
  auto& surface = scene.CreateObject("Roads").AddComponent<engine::NavMeshSurface>();
  surface.settings = settings;
  ASSERT_TRUE(surface.Build(vertices, indices, BakedNavMesh(file)));
  EXPECT_FALSE(surface.loaded()) << "the triangles' own key";
  ASSERT_TRUE(surface.Build(vertices, indices, BakedNavMesh(file),
                            engine::NavMesh::SourceKey(*LevelFileText(file), settings)));
  EXPECT_TRUE(surface.loaded());
}

class BakedNavMeshScene : public testing::TownSceneTest {};

TEST_F(BakedNavMeshScene, ALevelLoadsItsBakedMeshAndAnEditedOneBuildsItsOwn) {
  engine::Scene* level = Load(1);
  ASSERT_NE(level, nullptr);
  engine::NavMeshSurface* surface = engine::NavMeshSurface::ForScene(*level);
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->loaded());
  Unload(1);

  // The same level with its first road a metre wider: the baked mesh no longer fits.
  std::string text(*LevelFileText(LevelFileName(1)));
  const size_t width = text.find("\"width\": ");
  ASSERT_NE(width, std::string::npos);
  const size_t value = width + 9, end = text.find_first_of(",}", value);
  text.replace(value, end - value, std::to_string(std::stoi(text.substr(value, end - value)) + 1));
  OverrideLevelFile(LevelFileName(1), text);
  level = Load(1);
  ASSERT_NE(level, nullptr);
  surface = engine::NavMeshSurface::ForScene(*level);
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(surface->loaded());
  EXPECT_TRUE(surface->hasMesh());
}

}  // namespace
}  // namespace pursuit::content
