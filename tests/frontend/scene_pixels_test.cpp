// The 3D view in a real GL context: a mesh lands where the camera looks, lit by the sun; a
// mesh name the library lacks draws a magenta stand-in and is reported once; a faded house
// keeps only its edges; a mesh drawn on top shows through a wall.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/view/camera.h"
#include "engine/view/mesh_library.h"
#include "engine/view/mesh_renderer.h"
#include "frontend/renderer.h"
#include "tests/frontend/gl_fixture.h"

namespace frontend {
namespace {

class ScenePixels : public testing::GlFixture<120, 160> {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    engine::Mesh box;
    box.AddBox(glm::vec3(-0.5f), glm::vec3(0.5f), engine::Color::White());
    engine::MeshLibrary::Shared().Add("test_box", box);
    engine::SceneObject& cam = engine.CreateObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 3, -6});
    cam.transform().LookAt({0, 0, 0});
    cam.AddComponent<engine::Camera>();
    look.quality = 0;
  }

  engine::MeshRenderer& Thing(const std::string& mesh, engine::Color color) {
    engine::SceneObject& o = engine.CreateObject("Thing");
    o.transform().SetLocalScale(glm::vec3(2));
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.color = color;
    return r;
  }
  glm::ivec3 Centre() { return Row(kSize.y / 2)[kSize.x / 2]; }
  // The pixels of one row, from the left, drawn anew.
  std::vector<glm::ivec3> Row(int y) {
    renderer_->Draw(engine, kSize, look);
    auto px = Renderer::ReadPixels(kSize);
    std::vector<glm::ivec3> row;
    for (int x = 0; x < kSize.x; ++x) {
      size_t i = (static_cast<size_t>(y) * kSize.x + x) * 4;
      row.push_back({px[i], px[i + 1], px[i + 2]});
    }
    return row;
  }

  engine::Engine engine;
  Look look;
};

TEST_F(ScenePixels, AMeshTheCameraLooksAtIsDrawnInItsColourAndCounted) {
  Thing("test_box", {0, 0.8f, 0, 1});
  glm::ivec3 c = Centre();
  EXPECT_GT(c.y, 100) << "green, lit";
  EXPECT_LT(c.x, 30);
  EXPECT_LT(c.z, 30);
  EXPECT_EQ(renderer_->stats().meshes, 1);
  EXPECT_GE(renderer_->stats().drawCalls, 2) << "sky and the box";
  EXPECT_EQ(renderer_->stats().triangles, 12) << "the box's twelve";
}

TEST_F(ScenePixels, AMeshBehindTheCameraIsNotDrawn) {
  engine::MeshRenderer& r = Thing("test_box", {0, 0.8f, 0, 1});
  r.object().transform().SetPosition({0, 3, -20});
  Centre();
  EXPECT_EQ(renderer_->stats().meshes, 0);
  EXPECT_EQ(renderer_->stats().triangles, 0);
}

TEST_F(ScenePixels, AnUnknownMeshDrawsMagentaAndIsReportedOnce) {
  engine::log::MemorySink logs;
  Thing("no_such_mesh", {0, 1, 0, 1});
  glm::ivec3 c = Centre();
  EXPECT_GT(c.x, 100);
  EXPECT_GT(c.z, 100);
  EXPECT_LT(c.y, 40) << "magenta, whatever the renderer's colour";
  Centre();
  EXPECT_EQ(logs.Count("no mesh named \"no_such_mesh\"; drawing a magenta box"), 1u);
}

// Faded as see-through as it was, a pale house washed the whole view behind it out.
TEST_F(ScenePixels, AFadedHouseLeavesTheViewThroughItsFacesAsItWasAndKeepsItsEdges) {
  engine::Mesh house;
  house.AddBox(glm::vec3(-0.5f), glm::vec3(0.5f), engine::Color::White());
  house.fadesToEdges = true;
  engine::MeshLibrary::Shared().Add("test_house", house);
  engine::MeshRenderer& street = Thing("test_box", {0.23f, 0.25f, 0.27f, 1});
  street.object().transform().SetPosition({0, 0, 20});
  street.object().transform().SetLocalScale(glm::vec3(30));
  const glm::ivec3 behind = Centre();
  engine::MeshRenderer& near = Thing("test_house", {0.91f, 0.84f, 0.72f, 0.3f});
  const std::vector<glm::ivec3> row = Row(kSize.y / 2);
  const glm::ivec3 through = row[kSize.x / 2];
  EXPECT_LE(std::abs(through.x - behind.x) + std::abs(through.y - behind.y) + std::abs(through.z - behind.z), 18)
      << "the street seen through the house's face";
  int bright = 0;  // the house's two upright edges cross the row
  for (const glm::ivec3& p : row) bright += p.x > behind.x + 60;
  EXPECT_GE(bright, 2);
  EXPECT_LE(bright, 12);

  near.color.a = 1;
  EXPECT_GT(Centre().x, behind.x + 80) << "unfaded, the house is solid";
}

TEST_F(ScenePixels, AMeshDrawnOnTopShowsThroughAWallInFrontOfIt) {
  engine::MeshRenderer& marker = Thing("test_box", {0.9f, 0.1f, 0.1f, 1});
  engine::MeshRenderer& wall = Thing("test_box", {0.2f, 0.2f, 0.8f, 1});
  wall.object().transform().SetPosition({0, 1.5f, -3});
  EXPECT_GT(Centre().z, 100) << "the wall hides it";
  marker.onTop = true;
  const glm::ivec3 c = Centre();
  EXPECT_GT(c.x, 100);
  EXPECT_LT(c.z, 60);
}

}  // namespace
}  // namespace frontend
