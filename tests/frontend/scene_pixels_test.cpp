// The 3D view in a real GL context: a mesh lands where the camera looks, lit by the sun; a
// mesh name the library lacks draws a magenta stand-in and is reported once; a faded house
// keeps only its edges; a mesh drawn on top shows through a wall.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include <glm/gtx/component_wise.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/view/camera.h"
#include "engine/view/mesh_library.h"
#include "engine/view/mesh_renderer.h"
#include "engine/view/static_meshes.h"
#include "frontend/renderer.h"
#include "tests/frontend/gl_fixture.h"

namespace frontend {
namespace {

class ScenePixels : public testing::GlFixture<120, 160> {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself.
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
  // Adds "test_house", a unit cube that fades to its edges, and a grey street far behind where
  // it will stand; the street's colour at the centre.
  glm::ivec3 StreetBehindAGlassHouse() {
    engine::Mesh house;
    house.AddBox(glm::vec3(-0.5f), glm::vec3(0.5f), engine::Color::White());
    house.fadesToEdges = true;
    engine::MeshLibrary::Shared().Add("test_house", house);
    engine::MeshRenderer& street = Thing("test_box", {0.23f, 0.25f, 0.27f, 1});
    street.object().transform().SetPosition({0, 0, 20});
    street.object().transform().SetLocalScale(glm::vec3(30));
    return Centre();
  }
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
  // The camera stands at z = -6 facing +z, so z = -20 is behind it.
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
  // A second frame with the same missing mesh: the count below must still be 1, not one per frame.
  Centre();
  EXPECT_EQ(logs.Count("no mesh named \"no_such_mesh\"; drawing a magenta box"), 1u);
}

// Scenery under a StaticMeshes is drawn from merged buffers; a member changed since (its
// colour, its place, switched off) shows as it is now, the others as before.
TEST_F(ScenePixels, MergedSceneryShowsEachChangeToAMember) {
  engine::SceneObject& town = engine.CreateObject("Town");
  town.AddComponent<engine::StaticMeshes>();
  auto block = [&](glm::vec3 at, engine::Color color) -> engine::MeshRenderer& {
    engine::SceneObject& o = engine.CreateObject("Block");
    o.transform().SetParent(&town.transform(), false);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = "test_box";
    r.color = color;
    return r;
  };
  // The camera at (0, 3, -6) looks along +z, +x to the right.
  engine::MeshRenderer& left = block({-1.2f, 0, 0}, {0, 0.8f, 0, 1});
  block({1.2f, 0, 0}, {0, 0, 0.8f, 1});
  auto at = [&](int x) {
    renderer_->Draw(engine, kSize, look);
    auto px = Renderer::ReadPixels(kSize);
    size_t i = (static_cast<size_t>(kSize.y / 2) * kSize.x + static_cast<size_t>(x)) * 4;
    return glm::ivec3(px[i], px[i + 1], px[i + 2]);
  };
  const int leftX = kSize.x / 2 - 25, rightX = kSize.x / 2 + 25;
  EXPECT_GT(at(leftX).y, 100) << "green";
  EXPECT_GT(at(rightX).z, 100) << "blue";
  EXPECT_EQ(renderer_->stats().meshes, 2);
  left.color = {0.8f, 0, 0, 1};
  EXPECT_GT(at(leftX).x, 100) << "red now";
  EXPECT_LT(at(leftX).y, 30);
  left.object().transform().SetPosition({-1.2f, 0, 30});
  EXPECT_GT(at(leftX).z, 200) << "moved away: what is behind shows";
  left.object().transform().SetPosition({-1.2f, 0, 0});
  left.SetEnabled(false);
  EXPECT_GT(at(leftX).z, 200) << "switched off";
  EXPECT_GT(at(rightX).z, 100) << "the other still drawn";
  EXPECT_EQ(renderer_->stats().meshes, 1);
}

// The pixel at (x, y) of the last frame, origin bottom left.
glm::ivec3 PixelAt(glm::ivec2 size, int x, int y) {
  auto px = Renderer::ReadPixels(size);
  size_t i = (static_cast<size_t>(size.y - 1 - y) * size.x + static_cast<size_t>(x)) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

// With the shadow map, a caster out of the view still darkens the ground it shadows in view,
// however it is culled; the sun without a Light shines from above, left and in front.
TEST_F(ScenePixels, ACasterOutOfViewStillShadowsTheGroundInView) {
  look.quality = 1;
  engine::MeshRenderer& ground = Thing("test_box", {0.8f, 0.8f, 0.8f, 1});
  ground.object().transform().SetLocalScale({200, 0.1f, 200});
  ground.object().transform().SetPosition({0, -0.05f, 0});
  renderer_->Draw(engine, kSize, look);
  const glm::ivec3 lit = PixelAt(kSize, kSize.x / 2, kSize.y / 2);
  // A block high up behind the camera, on the line from the point it looks at to the sun.
  engine::MeshRenderer& block = Thing("test_box", {1, 1, 1, 1});
  block.object().transform().SetLocalScale({2, 4, 2});
  const glm::vec3 toSun = glm::normalize(glm::vec3(-0.4f, 1.0f, -0.45f));
  block.object().transform().SetPosition(toSun * (30 / toSun.y));
  renderer_->Draw(engine, kSize, look);
  EXPECT_EQ(renderer_->stats().meshes, 1) << "the block itself is out of view";
  const glm::ivec3 shaded = PixelAt(kSize, kSize.x / 2, kSize.y / 2);
  EXPECT_LT(shaded.x, lit.x - 20) << "in its shadow";
}

// A long strip of road from near the camera out towards the horizon takes the fog where it
// is far, whichever program draws it, and none where it is near.
TEST_F(ScenePixels, ALongRoadFadesIntoTheHazeOnlyFarAway) {
  engine::MeshRenderer& road = Thing("test_box", {0.2f, 0.5f, 0.2f, 1});
  road.object().transform().SetLocalScale({8, 0.1f, 380});
  road.object().transform().SetPosition({0, -0.05f, 210});
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  camera->fieldOfView = 10;  // rows enough along the road
  camera->transform().SetPosition({0, 3, 0});
  camera->transform().LookAt({0, 0, 100});
  renderer_->Draw(engine, kSize, look);
  const glm::ivec3 horizon(look.horizon.r * 255 + 0.5f, look.horizon.g * 255 + 0.5f, look.horizon.b * 255 + 0.5f);
  // The bottom row sees the road 26 m off, row 99 some 370 m off (the fog starts at 140).
  const glm::ivec3 near = PixelAt(kSize, kSize.x / 2, 0), far = PixelAt(kSize, kSize.x / 2, 99);
  const int nearOff = glm::compMax(glm::abs(near - horizon)), farOff = glm::compMax(glm::abs(far - horizon));
  EXPECT_GT(nearOff, 60) << "near road in its own colour";
  EXPECT_LT(farOff, nearOff / 2) << "far road in the haze";
  EXPECT_GT(farOff, 0) << "but still the road";
}

// The sky is drawn where the view looks above the horizon; looking down, the frame's clear
// colour (the horizon's) is all there is behind the meshes.
TEST_F(ScenePixels, TheSkyShowsAboveTheHorizonOnly) {
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  camera->transform().SetPosition({0, 2, 0});
  camera->transform().LookAt({0, 12, 20});
  renderer_->Draw(engine, kSize, look);
  const glm::ivec3 top = PixelAt(kSize, kSize.x / 2, kSize.y - 1), horizon(look.horizon.r * 255 + 0.5f,
                                                                              look.horizon.g * 255 + 0.5f, look.horizon.b * 255 + 0.5f);
  EXPECT_LT(top.x, horizon.x - 20) << "the sky's top is bluer than the horizon";
  EXPECT_EQ(renderer_->stats().drawCalls, 1) << "the sky";
  camera->transform().LookAt({0, -20, 1});
  renderer_->Draw(engine, kSize, look);
  EXPECT_EQ(PixelAt(kSize, kSize.x / 2, kSize.y - 1), horizon);
  EXPECT_EQ(renderer_->stats().drawCalls, 0) << "no sky to draw";
}

// Faded as see-through as it was, a pale house washed the whole view behind it out.
TEST_F(ScenePixels, AFadedHouseLeavesTheViewThroughItsFacesAsItWasAndKeepsItsEdges) {
  const glm::ivec3 behind = StreetBehindAGlassHouse();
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

// A house of the merged town faded later is drawn on its own, as a glass box all the same.
TEST_F(ScenePixels, AMergedHouseFadedLaterIsAGlassBoxToo) {
  const glm::ivec3 behind = StreetBehindAGlassHouse();
  engine::SceneObject& town = engine.CreateObject("Town");
  town.AddComponent<engine::StaticMeshes>();
  engine::MeshRenderer& near = Thing("test_house", {0.91f, 0.84f, 0.72f, 1});
  near.object().transform().SetParent(&town.transform(), true);
  EXPECT_GT(Centre().x, behind.x + 80) << "merged, solid";
  near.color.a = 0.3f;
  const glm::ivec3 through = Centre();
  EXPECT_LE(std::abs(through.x - behind.x) + std::abs(through.y - behind.y) + std::abs(through.z - behind.z), 18)
      << "the street seen through the faded house's face";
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
