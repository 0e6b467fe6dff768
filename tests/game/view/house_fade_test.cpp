// Houses between the chase camera and the robber turn see-through while in the way and come
// back once past; the camera itself goes where its follow puts it.
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/view/mesh_renderer.h"
#include "game/view/house_fade.h"
#include "tests/game/view/chase_camera_fixture.h"

namespace pursuit {
namespace {

class HouseFadeTest : public testing::ChaseCameraTest {
 protected:
  // The base SetUp must run first because it creates the camera that HouseFade is added to. The
  // drift is switched off so that the line of sight stays the same from frame to frame.
  void SetUp() override {
    ChaseCameraTest::SetUp();
    engine::Engine::BuildScope scope(engine);
    camera->circleRadius = 0;
    fade = &camera->object().AddComponent<HouseFade>();
  }
  // Makes a box scaled to 30 wide, 20 high and 4 deep; centred at y = 10 it stands on the ground.
  // With moves set it also gets a kinematic rigidbody, which marks it as a moving body without
  // letting forces push it about.
  engine::MeshRenderer& House(glm::vec3 at, bool moves = false) {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& h = level->CreateObject("House");
    h.transform().SetPosition(at);
    h.transform().SetLocalScale({30, 20, 4});
    h.AddComponent<engine::BoxCollider>();
    if (moves) h.AddComponent<engine::Rigidbody>().SetKinematic(true);
    return h.AddComponent<engine::MeshRenderer>();
  }

  HouseFade* fade = nullptr;
};

TEST_F(HouseFadeTest, AHouseInTheWayFadesAtOnceAndComesBackOncePast) {
  // The line from the camera at (0, 20, -30) to the robber at (0, 1, 0) passes z = -15 at a height
  // of 10.5, inside this box. The other one spans x from 45 to 75, well clear of it.
  engine::MeshRenderer& between = House({0, 10, -15});
  engine::MeshRenderer& aside = House({60, 10, -15});
  Frames(1);
  EXPECT_LT(between.color.a, 1.0f) << "fading from the first frame";
  EXPECT_TRUE(fade->IsFaded(between));
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(between.color.a, fade->fadedAlpha);
  EXPECT_FLOAT_EQ(aside.color.a, 1.0f);
  EXPECT_NEAR(glm::distance(camera->transform().position(), glm::vec3(0, 20, -30)), 0, 1e-3f) << "the camera stays put";

  between.transform().SetPosition({-60, 10, -15});
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(between.color.a, 1.0f);
  EXPECT_FALSE(fade->IsFaded(between));
}

TEST_F(HouseFadeTest, AHouseDrawnPartlySeeThroughComesBackToItsOwnAlpha) {
  engine::MeshRenderer& house = House({0, 10, -15});
  // The alpha is set before the first frame, so it is the value to return to: 0.8 and not a fixed
  // 1.
  house.color.a = 0.8f;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(house.color.a, fade->fadedAlpha);
  house.transform().SetPosition({-60, 10, -15});
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(house.color.a, 0.8f);
  EXPECT_FALSE(fade->IsFaded(house));
}

TEST_F(HouseFadeTest, AHouseTheCameraStandsInFades) {
  // The box is centred on the camera, so the line of sight begins inside it and never enters it
  // from outside.
  engine::MeshRenderer& around = House({0, 20, -30});
  Frames(1);
  EXPECT_TRUE(fade->IsFaded(around));
}

TEST_F(HouseFadeTest, WhileTheViewIsOffsetToTheRoadblocksSpotAHouseHidingThatSpotFades) {
  // The robber's own line of sight is clear; the spot 40 m ahead of it lies behind the house.
  engine::MeshRenderer& house = House({0, 10, 25});
  Frames(1);
  EXPECT_FLOAT_EQ(house.color.a, 1.0f);
  // The watched spot moves from the robber to z = 40. The line to it passes z = 25 at a height of
  // about 5, which is inside the house.
  camera->offset = {0, 0, 40};
  Frames(1);
  EXPECT_TRUE(fade->IsFaded(house));
}

TEST_F(HouseFadeTest, BodiesThatMoveNeverFadeButTheHouseBehindThemDoes) {
  // Both boxes lie across the line of sight, the moving one nearer the robber and the house nearer
  // the camera. Finding the moving body must not end the search, or the house would stay solid.
  engine::MeshRenderer& moving = House({0, 10, -10}, true);
  engine::MeshRenderer& house = House({0, 10, -20});
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(moving.color.a, 1.0f);
  EXPECT_FLOAT_EQ(house.color.a, fade->fadedAlpha);
}

}  // namespace
}  // namespace pursuit
