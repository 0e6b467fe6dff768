// The chase camera: the drift and its wrap, the frozen follow while paused, the crawl after
// a lost chase.
#include "engine/core/time.h"
#include "tests/game/view/chase_camera_fixture.h"

namespace pursuit {
namespace {

class CameraTest : public testing::ChaseCameraTest {
 protected:
  // The time scale is static and some tests change it, so it is put back for whichever test runs
  // next.
  void TearDown() override { engine::Time::timeScale = 1; }
  glm::vec3 Position() const { return camera->transform().position(); }
};

TEST_F(CameraTest, TheDriftShrinksToAQuarterWhileZoomedInToHalfTheField) {
  Frames(1);
  EXPECT_NEAR(glm::length(camera->DriftPoint()), 1.0f, 1e-5f);
  // The fixture's field is 60, so 30 is half of it, and 0.5 squared is the expected 0.25.
  camera->TargetFOV = 30;
  EXPECT_NEAR(glm::length(camera->DriftPoint()), 0.25f, 1e-5f);
}

TEST_F(CameraTest, TheDriftAngleWrapsToZeroNotPastIt) {
  Frames(1);
  camera->dot = 350;
  // Dividing by the frame length makes one frame turn exactly 12 degrees: 350 + 12 = 362, which
  // must become 0 and not the remainder 2.
  camera->rotSpeed = 12 / kFrame;  // 12 degrees this frame
  Frames(1);
  EXPECT_EQ(camera->dot, 0);
}

TEST_F(CameraTest, WhilePausedTheCameraStandsStillButStillZooms) {
  Frames(1);
  robber->transform().SetPosition({0, 1, 40});
  engine::Time::timeScale = 0;
  glm::vec3 before = Position();
  float dot = camera->dot;
  // The field still has to move from 60 towards 40 at a time scale of 0, so the zoom cannot depend
  // on scaled time.
  camera->TargetFOV = 40;
  Frames(10);
  EXPECT_EQ(Position(), before);
  EXPECT_EQ(camera->dot, dot);
  EXPECT_LT(camera->Camera->fieldOfView, 60);
}

TEST_F(CameraTest, AfterALossTheCameraCoversAboutOneAndAHalfPercentASecond) {
  Frames(1);
  camera->Lose = true;
  // Without the drift circle the distance covered comes from the follow alone.
  camera->circleRadius = 0;
  robber->transform().SetPosition({0, 1, 100});
  engine::Time::timeScale = 0.1f;  // whatever the time scale
  glm::vec3 before = Position();
  Seconds(1);
  float covered = glm::length(Position() - before) / 100;
  EXPECT_NEAR(covered, 0.015f, 0.001f);
}

TEST_F(CameraTest, ItFollowsTheRobberFromItsStartingOffset) {
  camera->circleRadius = 0;
  Frames(1);
  robber->transform().SetPosition({0, 1, 20});
  Seconds(20);
  // The camera starts at (0, 20, -30), and the robber's 20 units forward are added to that. The 20
  // s give the easing time to settle within 0.01.
  EXPECT_NEAR(glm::distance(Position(), glm::vec3(0, 20, -10)), 0, 0.01f);
}

}  // namespace
}  // namespace pursuit
