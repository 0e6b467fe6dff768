// A screen point turned into the anchored position that puts a rect's pivot under it.
#include "game/dev/canvas_extensions.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/engine.h"

namespace pursuit {
namespace {

struct Case {
  const char* name;
  bool inPanel;          // the rect's parent is a panel rather than the canvas
  glm::vec2 anchor;      // anchorMin = anchorMax
  glm::vec2 screen;      // pixels
  bool withCamera;
  bool onPlane;
  glm::vec2 expected;    // canvas units
};

TEST(CanvasExtensions, ScreenPointToAnchoredPositionPutsThePivotUnderThePoint) {
  engine::Engine engine;
  engine::SceneObject& canvasObject = engine.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.SetScreenSize({540, 960});  // half the reference: a canvas unit is half a pixel
  // A panel at (100, 1220)-(500, 1420) in canvas units, its pivot at its top-left corner.
  engine::RectTransform& panel =
      engine::Widget(canvasObject, "Panel", {0, 1}, {0, 1}, {0, 1}, {100, -500}, {400, 200});
  engine::SceneObject& cameraObject = engine.CreateObject("Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetPixelSize({540, 960});
  const float nan = std::numeric_limits<float>::quiet_NaN();

  const Case cases[] = {
      {"centre of the canvas, centre anchor", false, {0.5f, 0.5f}, {270, 480}, false, true, {0, 0}},
      {"off centre on the canvas", false, {0.5f, 0.5f}, {370, 580}, false, true, {200, 200}},
      {"top-right anchor", false, {1, 1}, {0, 0}, false, true, {-1080, -1920}},
      {"inside a panel, lower-left anchor", true, {0, 0}, {100, 660}, false, true, {100, 100}},
      {"inside a panel, top-right anchor", true, {1, 1}, {100, 660}, false, true, {-300, -100}},
      {"left of the panel lies on its plane too", true, {0, 0}, {0, 610}, false, true, {-100, 0}},
      {"seen through the camera", true, {0, 0}, {100, 660}, true, true, {100, 100}},
      {"off the camera's pixels", true, {0, 0}, {600, 660}, true, false, {0, 0}},
      {"not a number", false, {0.5f, 0.5f}, {nan, 480}, false, false, {0, 0}},
  };
  for (const Case& c : cases) {
    engine::RectTransform& rect = engine::Widget(c.inPanel ? panel.object() : canvasObject, c.name, c.anchor,
                                                 c.anchor, {0.25f, 0.75f}, {0, 0}, {40, 40});
    const glm::vec2 got = CanvasExtensions::ScreenPointToAnchoredPosition(rect, c.screen, c.withCamera ? &camera : nullptr);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.name;
    if (!c.onPlane) continue;
    rect.anchoredPosition = got;
    const engine::Rect placed = rect.ScreenRect();
    const glm::vec2 pivot = placed.min() + rect.pivot * placed.size();
    EXPECT_NEAR(pivot.x, c.screen.x, 1e-3f) << c.name << ": the pivot lands under the point";
    EXPECT_NEAR(pivot.y, c.screen.y, 1e-3f) << c.name << ": the pivot lands under the point";
  }
}

}  // namespace
}  // namespace pursuit
