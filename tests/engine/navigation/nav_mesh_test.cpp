/*
 * Builds navigation meshes from flat road pieces and checks the paths and nearest points they
 * give, the errors for bad input, and meshes saved and loaded again. Roads supplies both the
 * triangles for NavMesh::Build and the rectangles that ExpectOnRoad tests against, so the expected
 * answer does not come from the mesh itself. The walkable area ends about 1.2 m inside a road's
 * edge, and cells round it further, hence the tolerances near 0.5 m. A build converts to true on
 * success and otherwise carries an error and a message, so the tests assert it before using its
 * mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/navigation/nav_mesh.h"
#include "tests/engine/navigation/road_geometry.h"

namespace engine {
namespace {

using test::LRoad;
using test::Rect;
using test::RoadGrid;
using test::Roads;
using test::Winding;

// Distance on the ground plane; height is left out because mesh points lie near the road's y, not
// exactly on it.
float Flat(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

NavMeshBuild Build(const Roads& r, const NavMeshSettings& s = {}) { return NavMesh::Build(r.vertices, r.indices, s); }

// Every corner and every point between corners lies on the road, at most a cell off.
void ExpectOnRoad(const Roads& roads, const NavPath& path) {
  // Written as i + 1 < size because size() - 1 would wrap around on an empty path. With fewer than
  // two corners nothing is checked.
  for (size_t i = 0; i + 1 < path.corners.size(); ++i)
    for (int k = 0; k <= 20; ++k) {
      // 21 samples with both ends included, so a 90 m leg is tested every 4.5 m.
      const glm::vec3 p = glm::mix(path.corners[i], path.corners[i + 1], static_cast<float>(k) / 20);
      EXPECT_TRUE(roads.OnRoad(p, 0.4f)) << "leg " << i << " leaves the road at " << p.x << ", " << p.z;
    }
}

// Runs the bend test for each winding, since faces wound up, down or mixed must all count as road.
class LRoadWinding : public ::testing::TestWithParam<Winding> {};

TEST_P(LRoadWinding, PathAroundTheBendHasACornerAtTheBendAndStaysOnTheRoad) {
  const Roads roads = LRoad(GetParam());
  NavMeshBuild built = Build(roads);
  ASSERT_TRUE(built) << built.message;
  EXPECT_EQ(built.mesh->tileCount(), 1);

  const NavPath path = built.mesh->FindPath({5, 0, 5}, {95, 0, 95});
  ASSERT_TRUE(path.found());
  EXPECT_FALSE(path.partial);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_LT(Flat(path.corners.front(), {5, 0, 5}), 0.5f);
  EXPECT_LT(Flat(path.corners.back(), {95, 0, 95}), 0.5f);
  // The shortest way hugs the inner corner of the L, kept off it by the agent's radius.
  bool nearBend = false;
  // A clearance of 1.2 m puts the turn between 1.2 m and about 1.7 m (1.2 * sqrt 2) from the inner
  // corner, well within 3 m.
  for (const glm::vec3& c : path.corners) nearBend |= Flat(c, {90, 0, 10}) < 3;
  EXPECT_TRUE(nearBend);
  for (const glm::vec3& c : path.corners) EXPECT_NEAR(c.y, 0, 0.5f);
  ExpectOnRoad(roads, path);
}

INSTANTIATE_TEST_SUITE_P(AnyWinding, LRoadWinding, ::testing::Values(Winding::Up, Winding::Down, Winding::Mixed));

TEST(NavMesh, ADestinationOffTheMeshGivesAPartialPathToTheNearestReachablePoint) {
  const Roads roads = LRoad();
  NavMeshBuild built = Build(roads);
  ASSERT_TRUE(built);
  const NavMesh& mesh = *built.mesh;

  // In the empty inside of the L, 30 m from the first road's edge (z = 10, eroded to 8.8).
  NavPath path = mesh.FindPath({5, 0, 5}, {50, 0, 40});
  ASSERT_TRUE(path.found());
  // A partial path still counts as found; only this flag tells that it stops short of the
  // destination.
  EXPECT_TRUE(path.partial);
  EXPECT_NEAR(path.corners.back().x, 50, 0.5f);
  EXPECT_NEAR(path.corners.back().z, 8.8f, 0.5f);
  ExpectOnRoad(roads, path);

  // On the verge of the road, inside the margin the agent's radius keeps free: reachable.
  path = mesh.FindPath({5, 0, 5}, {50, 0, 9.5f});
  ASSERT_TRUE(path.found());
  // z = 9.5 is 0.7 m beyond the eroded edge at 8.8, near enough to be moved onto the mesh without
  // making the path partial.
  EXPECT_FALSE(path.partial);

  // Nothing within reach of either end.
  EXPECT_FALSE(mesh.FindPath({5, 0, 5}, {500, 0, 500}).found());
  // Here it is the start that has no mesh near it, which fails just like an end that is too far
  // away.
  EXPECT_FALSE(mesh.FindPath({-100, 0, -100}, {95, 0, 95}).found());
}

TEST(NavMesh, DisconnectedRoadsGiveAPartialPathToTheEndOfTheStartingPiece) {
  Roads roads;
  // The gap from x = 50 to 70 separates the two pieces completely.
  roads.Add({0, 0, 50, 10}).Add({70, 0, 120, 10});
  NavMeshBuild built = Build(roads);
  ASSERT_TRUE(built);

  const NavPath path = built.mesh->FindPath({5, 0, 5}, {110, 0, 5});
  ASSERT_TRUE(path.found());
  EXPECT_TRUE(path.partial);
  // The first piece ends at x = 50, and less the 1.2 m margin its last reachable point is at 48.8.
  EXPECT_NEAR(path.corners.back().x, 48.8f, 0.5f);
  for (const glm::vec3& c : path.corners) EXPECT_LT(c.x, 50);

  // Within one piece nothing is partial.
  EXPECT_FALSE(built.mesh->FindPath({75, 0, 5}, {110, 0, 5}).partial);
}

TEST(NavMesh, SamplePositionFindsTheNearestPointWithinTheDistance) {
  NavMeshBuild built = Build(LRoad());
  ASSERT_TRUE(built);
  const auto above = built.mesh->SamplePosition({50, 1, 5}, 2);
  ASSERT_TRUE(above.has_value());
  // The point floats 1 m above the road: the answer keeps x and z and drops to the surface.
  EXPECT_NEAR(above->x, 50, 1e-3f);
  EXPECT_NEAR(above->z, 5, 1e-3f);
  EXPECT_NEAR(above->y, 0, 0.3f);

  const auto beside = built.mesh->SamplePosition({50, 0, 12}, 5);
  ASSERT_TRUE(beside.has_value());
  // z = 12 is 3.2 m from the edge at 8.8, inside the 5 m allowed.
  EXPECT_NEAR(beside->z, 8.8f, 0.5f);

  EXPECT_FALSE(built.mesh->SamplePosition({50, 0, 40}, 5).has_value());
  // A distance of 0 finds nothing, even for a point on the road.
  EXPECT_FALSE(built.mesh->SamplePosition({50, 0, 5}, 0).has_value());
}

TEST(NavMesh, ATownIsBuiltInTilesAndPathsCrossThem) {
  // RoadGrid gives 6 * (80 + 10) + 10 = 550, so (545, 545) is the middle of the far corner
  // crossing.
  const Roads town = RoadGrid(6, 80, 10);  // 550 m square
  NavMeshBuild built = Build(town);
  ASSERT_TRUE(built) << built.message;
  EXPECT_GT(built.mesh->tileCount(), 1);

  const NavPath path = built.mesh->FindPath({5, 0, 5}, {545, 0, 545});
  ASSERT_TRUE(path.found());
  EXPECT_FALSE(path.partial);
  EXPECT_LT(Flat(path.corners.back(), {545, 0, 545}), 0.5f);
  float length = 0;
  for (size_t i = 1; i < path.corners.size(); ++i) length += Flat(path.corners[i - 1], path.corners[i]);
  // Along the streets: no longer than two sides of the square, and well over its diagonal
  // (764 m), since the blocks stand in the way.
  EXPECT_LE(length, 1080);
  // From 5 to 545 is 540 m each way, which gives the 1080 above; cutting across the crossings
  // makes the path somewhat shorter.
  EXPECT_GT(length, 900);
  ExpectOnRoad(town, path);

  // Tiles are built on several threads; one thread gives the very same mesh.
  NavMeshSettings oneThread;
  oneThread.buildThreads = 1;
  NavMeshBuild serial = Build(town, oneThread);
  ASSERT_TRUE(serial);
  EXPECT_EQ(serial.mesh->polyCount(), built.mesh->polyCount());
  // Compared exactly, without a tolerance: the order in which threads finish must not show in the
  // mesh.
  EXPECT_EQ(serial.mesh->FindPath({5, 0, 5}, {545, 0, 545}).corners, path.corners);
}

TEST(NavMesh, ASavedMeshLoadsOnlyForItsOwnRoadsAndAnswersLikeTheBuiltOne) {
  const Roads town = RoadGrid(3, 80, 10);
  const NavMeshSettings settings;
  NavMeshBuild built = Build(town, settings);
  ASSERT_TRUE(built) << built.message;
  // The key stands for the vertices, indices and settings together. Save writes it with the mesh,
  // and Load refuses the data if it is given another key.
  const uint64_t key = NavMesh::InputKey(town.vertices, town.indices, settings);
  const std::vector<unsigned char> saved = built.mesh->Save(key);

  NavMeshBuild loaded = NavMesh::Load(saved, key, settings);
  ASSERT_TRUE(loaded) << loaded.message;
  EXPECT_EQ(loaded.mesh->tileCount(), built.mesh->tileCount());
  EXPECT_EQ(loaded.mesh->polyCount(), built.mesh->polyCount());
  EXPECT_EQ(loaded.mesh->boundsMax(), built.mesh->boundsMax());
  for (auto [from, to] : {std::pair{glm::vec3(5, 0, 5), glm::vec3(275, 0, 275)}, {{185, 0, 95}, {5, 0, 185}},
                          {{95, 0, 5}, {150, 0, 40}}}) {  // the last ends off the roads
    // The third route ends inside a block, so partial answers are compared as well as complete
    // ones.
    const NavPath a = built.mesh->FindPath(from, to), b = loaded.mesh->FindPath(from, to);
    EXPECT_EQ(a.corners, b.corners);
    EXPECT_EQ(a.partial, b.partial);
  }
  // Saving the loaded mesh gives the same bytes, so the round trip loses nothing that Save writes.
  EXPECT_EQ(loaded.mesh->Save(key), saved);

  // Other roads, other settings, or damaged bytes: refused, so the caller builds instead.
  Roads moved = town;
  // One centimetre on a single vertex is enough to change the key.
  moved.vertices[0].x += 0.01f;
  NavMeshSettings finer = settings;
  finer.cellSize = 0.3f;
  NavMeshSettings threads = settings;
  threads.buildThreads = 3;
  // The number of threads does not alter the mesh, so it is left out of the key; cellSize does, so
  // it is part of it.
  EXPECT_EQ(NavMesh::InputKey(town.vertices, town.indices, threads), key);
  EXPECT_NE(NavMesh::InputKey(moved.vertices, moved.indices, settings), key);
  EXPECT_NE(NavMesh::InputKey(town.vertices, town.indices, finer), key);
  EXPECT_FALSE(NavMesh::Load(saved, key + 1, settings));
  std::vector<unsigned char> cut(saved.begin(), saved.end() - 100), wrong = saved;
  wrong[0] = 'X';
  // The key is the right one this time, so the refusal has to come from the bytes: a missing tail,
  // a changed first byte, and a buffer of only eight bytes.
  for (const auto& bad : {cut, wrong, std::vector<unsigned char>(8, 0)}) {
    NavMeshBuild refused = NavMesh::Load(bad, key, settings);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, NavBuildError::InvalidInput);
    EXPECT_FALSE(refused.message.empty());
  }
}

struct BadInput {
  // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
  // digits or underscores, as GoogleTest requires.
  const char* name;
  Roads roads;
  NavBuildError error;
  // Last and defaulted, so a case that needs no special settings can leave it out.
  NavMeshSettings settings = {};
};

class NavMeshBuildErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(NavMeshBuildErrors, FailWithAReason) {
  const BadInput& in = GetParam();
  const NavMeshBuild built = Build(in.roads, in.settings);
  EXPECT_FALSE(built);
  EXPECT_EQ(built.error, in.error) << Name(built.error) << ": " << built.message;
  EXPECT_FALSE(built.message.empty());
}

BadInput Narrow() {
  BadInput b{"RoadNarrowerThanTheAgent", {}, NavBuildError::NoWalkableArea};
  // 2.5 m less 1.2 m on either side leaves 0.1 m, too thin a strip to walk on.
  b.roads.Add({0, 0, 100, 2.5f});
  return b;
}
// An empty list is well formed, so it is reported as having no walkable area and not as invalid
// input.
BadInput Empty() { return {"NoTriangles", {}, NavBuildError::NoWalkableArea}; }
BadInput Wall() {
  BadInput b{"OnlyAWall", {}, NavBuildError::NoWalkableArea};
  // A 10 m square standing upright in the plane z = 0: valid triangles, but too steep to walk on.
  b.roads.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  b.roads.indices = {0, 1, 2, 0, 2, 3};
  return b;
}
BadInput Ragged() {
  BadInput b{"IndexCountNotAMultipleOfThree", {}, NavBuildError::InvalidInput};
  b.roads.Add({0, 0, 10, 10});
  // One rectangle has six indices; five leave the second triangle unfinished.
  b.roads.indices.pop_back();
  return b;
}
BadInput OutOfRange() {
  BadInput b{"IndexPastTheVertices", {}, NavBuildError::InvalidInput};
  b.roads.Add({0, 0, 10, 10});
  // Add made vertices 0 to 3, so 4 is the first index out of range.
  b.roads.indices[4] = 4;
  return b;
}
BadInput NotFinite() {
  BadInput b{"VertexNotFinite", {}, NavBuildError::InvalidInput};
  b.roads.Add({0, 0, 10, 10});
  // Only the height is bad, so a check of x and z alone would miss it.
  b.roads.vertices[2].y = std::numeric_limits<float>::quiet_NaN();
  return b;
}
BadInput Huge() {
  BadInput b{"RoadsSpanTooFar", {}, NavBuildError::TooLarge};
  // The geometry itself is valid; it is the 5000 m extent that is refused, under an error of its
  // own.
  b.roads.Add({0, 0, 5000, 10});
  return b;
}

INSTANTIATE_TEST_SUITE_P(Inputs, NavMeshBuildErrors,
                         ::testing::Values(Narrow(), Empty(), Wall(), Ragged(), OutOfRange(), NotFinite(), Huge()),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace engine
