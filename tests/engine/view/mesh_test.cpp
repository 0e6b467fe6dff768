/*
 * Builds small meshes and checks their winding, normals, transformed copies and validity, then the
 * shared library that stores meshes by name. A mesh holds parallel arrays of positions, normals
 * and colours, and each three indices form a triangle.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/view/mesh.h"
#include "engine/view/mesh_library.h"

namespace engine {
namespace {

// Every face of a box points away from its centre, so light and culling see its outside.
TEST(Mesh, BoxAndCylinderFacesPointOutward) {
  Mesh m;
  m.AddBox(glm::vec3(-1), glm::vec3(1), Color::White());
  m.AddCylinder({0, 0, 0}, 1, -1, 1, 7, Color::White());
  ASSERT_TRUE(m.Valid());
  // The box has 6 faces of 2 triangles. Each of the cylinder's 7 sides takes 2 for the wall and 1
  // for each cap, so 12 + 28 = 40.
  EXPECT_EQ(m.triangleCount(), 12u + 7u * 4u);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    // Both shapes are convex and centred on the origin, so a triangle's centre also serves as its
    // outward direction.
    glm::vec3 centre = (a + b + c) / 3.0f;
    glm::vec3 winding = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(winding, centre), 0) << "triangle " << t / 3 << " winds inward";
    EXPECT_GT(glm::dot(m.normals[m.indices[t]], centre), 0) << "triangle " << t / 3 << " has an inward normal";
  }
}

TEST(Mesh, AppendMovesPositionsAndTurnsNormals) {
  Mesh part;
  part.AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, Color::Black());  // facing up
  Mesh whole;
  // The rotation applies first, then the move: corner (1, 0, 1) turns to (0, 1, 1) and lands at
  // (5, 1, 1). The other order would give x = 0.
  whole.Append(part, glm::rotate(glm::translate(glm::mat4(1), {5, 0, 0}), glm::radians(90.0f), {0, 0, 1}));
  ASSERT_TRUE(whole.Valid());
  EXPECT_NEAR(whole.positions[2].x, 5, 1e-5f);
  EXPECT_NEAR(whole.normals[0].x, -1, 1e-5f) << "up turned a quarter about z points along -x";
  EXPECT_EQ(whole.colors[0], Color::Black());
}

TEST(Mesh, ValidRefusesMismatchedArraysAndStrayIndices) {
  Mesh m;
  m.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Color::White());
  ASSERT_TRUE(m.Valid());
  m.indices.back() = 3;
  EXPECT_FALSE(m.Valid());
  // Restored, so that the missing colour is the only mismatch left.
  m.indices.back() = 2;
  m.colors.pop_back();
  EXPECT_FALSE(m.Valid());
}

TEST(MeshLibrary, FindsByNameAndBumpsItsVersionOnEveryChange) {
  MeshLibrary& lib = MeshLibrary::Shared();
  // The library is shared by the whole process, so only growth from this value can be checked.
  const uint64_t before = lib.version();
  Mesh m;
  m.AddBox(glm::vec3(0), glm::vec3(1), Color::White());
  lib.Add("test_mesh", m);
  ASSERT_TRUE(lib.Find("test_mesh"));
  EXPECT_EQ(lib.Find("test_mesh")->triangleCount(), 12u);
  EXPECT_EQ(lib.Find("no_such_mesh"), nullptr);
  EXPECT_GT(lib.version(), before);
}

}  // namespace
}  // namespace engine
