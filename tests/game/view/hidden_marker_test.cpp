// The robber's marker shows while something solid stands between the camera and the robber,
// and not through a house faded out of the way.
#include "engine/physics/collider.h"
#include "engine/view/mesh_renderer.h"
#include "game/view/hidden_marker.h"
#include "tests/game/view/chase_camera_fixture.h"

namespace pursuit {
namespace {

class HiddenMarkerTest : public testing::ChaseCameraTest {
 protected:
  void SetUp() override {
    ChaseCameraTest::SetUp();
    engine::Engine::BuildScope scope(engine);
    camera->circleRadius = 0;
    engine::SceneObject& ghost = level->CreateObject("XRay", &robber->transform());
    ghost.SetActive(false);
    hidden = &robber->object().AddComponent<HiddenMarker>();
    hidden->marker = ghost;
  }
  // A solid box on the camera's line of sight to the robber, a fraction of the way back.
  engine::SceneObject& InTheWay(const char* name, float along, bool drawn) {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject(name);
    o.transform().SetPosition(glm::mix(glm::vec3(0, 1.9f, 0), glm::vec3(0, 20, -30), along));
    o.transform().SetLocalScale({6, 4, 4});
    o.AddComponent<engine::BoxCollider>();
    if (drawn) o.AddComponent<engine::MeshRenderer>();
    return o;
  }
  bool MarkerShown() const { return hidden->marker->activeSelf(); }

  HiddenMarker* hidden = nullptr;
};

TEST_F(HiddenMarkerTest, TheMarkerShowsWhileACarOrAHouseHidesTheRobberAndNotThroughAFadedHouse) {
  Frames(2);
  EXPECT_FALSE(MarkerShown()) << "in plain sight";

  engine::SceneObject& house = InTheWay("House", 0.5f, true);
  Frames(1);
  EXPECT_TRUE(MarkerShown());
  house.GetComponent<engine::MeshRenderer>()->color.a = 0.3f;
  Seconds(0.5f);
  EXPECT_FALSE(MarkerShown()) << "seen through the faded house";

  engine::SceneObject& tank = InTheWay("Tank", 0.25f, false);
  Frames(1);
  EXPECT_TRUE(MarkerShown()) << "behind a car, past the faded house";
  engine.Destroy(tank);
  Frames(2);
  EXPECT_TRUE(MarkerShown()) << "a moment longer, so a grazing line of sight does not flicker";
  Seconds(0.5f);
  EXPECT_FALSE(MarkerShown());
}

}  // namespace
}  // namespace pursuit
