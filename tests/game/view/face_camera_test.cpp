/*
 * Checks that a bar carried by a turning car takes on the main camera's rotation. The car is given
 * three headings in turn, and after one frame at each the bar's world rotation and height are
 * compared with what the camera and its mount call for.
 */
#include "game/view/face_camera.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/view/camera.h"

namespace pursuit {
namespace {

// The angle in degrees of the turn that leads from b to a; 0 means the same orientation.
float Angle(glm::quat a, glm::quat b) { return glm::degrees(glm::angle(glm::normalize(a * glm::inverse(b)))); }

TEST(FaceCameraTest, APlateOnATurningCarStaysSquareToTheCamera) {
  engine::Time::Reset();
  engine::Engine engine;
  engine::SceneObject& camera = engine.CreateObject("Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>();
  camera.transform().SetPosition({0, 25, -30});
  camera.transform().LookAt({0, 0, 4});
  engine::SceneObject& car = engine.CreateObject("Car");
  engine::SceneObject& bar = engine.CreateObject("Bar", &car.transform());
  // The bar sits on the car's vertical axis, so yaw alone does not shift it.
  bar.transform().SetLocalPosition({0, 3, 0});
  bar.AddComponent<FaceCamera>();
  for (float yaw : {0.0f, 90.0f, 200.0f}) {
    car.transform().SetRotation(engine::Euler(0, yaw, 0));
    engine.Frame(1 / 40.f);
    EXPECT_LT(Angle(bar.transform().rotation(), camera.transform().rotation()), 0.01f) << yaw;
    EXPECT_NEAR(bar.transform().position().y, 3, 1e-4) << "it turns in place";
  }
}

}  // namespace
}  // namespace pursuit
