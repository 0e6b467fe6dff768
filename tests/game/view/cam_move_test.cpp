/*
 * Drives a camera by a simulated drag. The pointer's press, move and release reach CamMove through
 * the UI events on an image that fills the canvas, with a frame after each step so that it is
 * handled before the next, and the camera's final place is checked.
 */
#include "game/view/cam_move.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"

namespace pursuit {
namespace {

TEST(CamMoveTest, DraggingMovesTheCameraAgainstTheFingerInTheGroundPlane) {
  engine::Time::Reset();
  engine::Engine engine;
  engine::Pointer pointer{engine};
  engine::UiEvents ui{engine, pointer};
  engine::SceneObject& camera = engine.CreateObject("Camera");
  camera.transform().SetPosition({10, 30, 10});
  engine::SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::RectTransform& area = engine::Widget(canvas, "Drag", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  area.object().AddComponent<engine::Image>();
  CamMove& move = area.object().AddComponent<CamMove>();
  move.Camera = camera;
  move.camSpeed = 40;  // reaches the target within a frame of 1/40 s
  engine.Frame(1 / 40.f);
  // The target starts at the camera's own position, so nothing jumps before the first drag.
  EXPECT_EQ(move.targetPosition, glm::vec3(10, 30, 10));

  pointer.Press({500, 500});
  engine.Frame(1 / 40.f);
  // The finger goes 100 px right and 50 px down. At 0.1 units per pixel x falls from 10 to 0 and z
  // rises from 10 to 15, while the height stays 30.
  pointer.Move({600, 450});
  engine.Frame(1 / 40.f);
  pointer.Release({600, 450});
  engine.Frame(1 / 40.f);
  glm::vec3 p = camera.transform().position();
  EXPECT_NEAR(p.x, 0, 1e-4) << "100 px right moves the view 10 units left";
  EXPECT_NEAR(p.y, 30, 1e-4);
  EXPECT_NEAR(p.z, 15, 1e-4);
}

}  // namespace
}  // namespace pursuit
