// Presses on colliders through the UI dispatcher and the picking glue, and the camera's projections.
#include "engine/input/pointer.h"
#include "engine/picking/collider_picking.h"
#include "engine/ui/ui_events.h"
#include "engine/view/camera.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

struct Tappable : Component {
  std::vector<std::string>* log = nullptr;
  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const PointerEvent&) override { log->push_back("down " + object().name); }
  void OnPointerClick(const PointerEvent&) override { log->push_back("click " + object().name); }
};

class PressTest : public PhysicsTest {
 protected:
  PressTest() {
    HandleColliderPresses(ui);
    pointer.screenSize = {1000, 2000};
    // Looking down +z from 10 units before the origin.
    SceneObject& c = Object("camera", {0, 0, -10});
    c.tag = "MainCamera";
    camera = &c.AddComponent<Camera>();
  }
  void Tap(glm::vec2 p) {
    pointer.Press(p);
    Step();
    pointer.Release(p);
    Step();
  }
  Pointer pointer{engine};
  UiEvents ui{engine, pointer};
  Camera* camera = nullptr;
};

TEST_F(PressTest, TheCameraProjectsAndCastsThroughTheSamePoints) {
  EXPECT_EQ(Camera::main(), camera);
  EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
  const glm::vec3 points[] = {{0, 0, 0}, {2, -3, 5}, {-1, 4, 20}};
  for (glm::vec3 p : points) {
    glm::vec3 screen = camera->WorldToScreenPoint(p);
    EXPECT_NEAR(screen.z, p.z + 10, 1e-4f);
    Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    float along = glm::length(p - ray.origin);
    EXPECT_LT(glm::length(ray.GetPoint(along) - p), 1e-3f);
  }
  glm::vec3 centre = camera->WorldToViewportPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 0.5f, 1e-6f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-6f);
  // The top edge of the view is fieldOfView / 2 up.
  float top = 10 * std::tan(glm::radians(camera->fieldOfView / 2));
  EXPECT_NEAR(camera->WorldToViewportPoint({0, top, 0}).y, 1, 1e-5f);
  Ray corner = camera->ViewportPointToRay({1, 1});
  EXPECT_NEAR(glm::length(corner.direction), 1, 1e-6f);
  EXPECT_NEAR(corner.origin.z, -10 + camera->nearClipPlane, 1e-5f);

  // A deeper untagged camera does not take over from the tagged one; untagged, it would.
  SceneObject& other = Object("other", {0, 0, 0});
  other.AddComponent<Camera>().depth = 5;
  EXPECT_EQ(Camera::main(), camera);
  camera->object().tag = "Untagged";
  EXPECT_EQ(Camera::main(), other.GetComponent<Camera>());
  other.SetActive(false);
  EXPECT_EQ(Camera::main(), camera);
}

TEST_F(PressTest, APressOnAColliderReachesItsComponents) {
  SceneObject& block = StaticBox("block", {0, 0, 0}, glm::vec3(2));
  block.AddComponent<Tappable>().log = &log;
  // A body whose collider is on a child: the press goes up to the body's handler.
  SceneObject& car = Object("car", {3, 0, 0});
  car.AddComponent<Rigidbody>().SetKinematic(true);
  car.AddComponent<Tappable>().log = &log;
  Object("shell", {0, 0, 0}, &car).AddComponent<BoxCollider>();
  // A trigger in front of the block is no target.
  StaticBox("zone", {0, 0, -3}, glm::vec3(1)).GetComponent<BoxCollider>()->SetTrigger(true);

  Tap({500, 1000});                                                // the centre: the block
  glm::vec3 onCar = camera->WorldToScreenPoint({3, 0, -0.5f});
  Tap({onCar.x, onCar.y});
  Tap({50, 50});                                                   // empty sky
  EXPECT_EQ(log, (std::vector<std::string>{"down block", "click block", "down car", "click car"}));
  EXPECT_EQ(PickObject({500, 1000}), &block);
}

}  // namespace
}  // namespace engine::test
