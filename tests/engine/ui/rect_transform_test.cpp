/*
 * Checks the rectangle arithmetic of RectTransform and Canvas against numbers worked out by hand.
 * Coordinates start at the lower left with y growing upwards, on a canvas whose reference size is
 * 1080×1920. Tests hang children under the fixture's canvas, set anchors, pivot, position and
 * size, and read back the world rect, or the screen rect that the canvas's scale factor turns into
 * pixels. The scale comes from the pointer's screen or from a size set on the canvas directly.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/input/pointer.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// A thousandth of a unit leaves room for float rounding at coordinates near 1920.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

class RectTransformTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the engine has to stay above the
  // references created from it.
  Engine engine;
  SceneObject& canvasObject = engine.CreateObject("Canvas");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();  // at the reference size: 1080×1920

  // Root first, then SetParent: the parent link does not depend on CreateObject(name, parent).
  SceneObject& ChildObject(SceneObject& parent, std::string name) {
    SceneObject& o = engine.CreateObject(std::move(name));
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
  RectTransform& Child(SceneObject& parent) { return ChildObject(parent, "ui").AddComponent<RectTransform>(); }
};

struct Placement {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect world;
};

// The size is the anchor span times the parent size plus sizeDelta; the corner is the anchor point
// at the pivot, plus anchoredPosition, minus pivot times size. First case: x = 540 + 10 - 0.5·200
// = 450 and y = 960 + 20 - 0.5·100 = 930. In the off-centre case the pivot is at the top left, so
// y = 1920 - 5 - 1880 = 35.
TEST_F(RectTransformTest, WorldRectFromAnchorsAndOffsets) {
  const Placement cases[] = {
      {"point anchor at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100}, {450, 930, 200, 100}},
      {"point anchor at a corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {100, 50}, {950, 1830, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1060, 1880}},
      {"stretched, off-centre pivot", {0, 0}, {1, 1}, {0, 1}, {5, -5}, {-20, -40}, {5, 35, 1060, 1880}},
      {"stretched across, fixed height at the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {0, 30, 1080, 120}},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& r = Child(canvasObject);
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.anchoredPosition;
    r.sizeDelta = c.sizeDelta;
    ExpectRect(r.WorldRect(), c.world.x, c.world.y, c.world.width, c.world.height);
    // rect() is the same size, placed around the pivot.
    ExpectRect(r.rect(), -c.pivot.x * c.world.width, -c.pivot.y * c.world.height, c.world.width, c.world.height);
  }
}

TEST_F(RectTransformTest, SettingOneOffsetKeepsTheOther) {
  RectTransform& r = Child(canvasObject);
  r.anchorMin = {0.2f, 0.1f};
  r.anchorMax = {0.6f, 0.3f};
  r.pivot = {0.25f, 0.8f};
  r.anchoredPosition = {12, -7};
  r.sizeDelta = {30, 50};

  glm::vec2 min = r.offsetMin();
  // Moving one corner has to change sizeDelta and anchoredPosition together. Here offsetMin.x is
  // 12 - 0.25·30 = 4.5, so sizeDelta.x becomes -15 - 4.5 = -19.5 and the position 4.5 - 0.25·19.5
  // = -0.375. With the size alone changed, the pivot would stay put and the lower corner would
  // move. A negative sizeDelta only means a rect smaller than its anchor span.
  r.SetOffsetMax({-15, 25});
  EXPECT_NEAR(r.offsetMin().x, min.x, 1e-4f);
  EXPECT_NEAR(r.offsetMin().y, min.y, 1e-4f);
  EXPECT_NEAR(r.offsetMax().x, -15, 1e-4f);
  EXPECT_NEAR(r.offsetMax().y, 25, 1e-4f);

  glm::vec2 max = r.offsetMax();
  r.SetOffsetMin({4, 8});
  EXPECT_NEAR(r.offsetMax().x, max.x, 1e-4f);
  EXPECT_NEAR(r.offsetMax().y, max.y, 1e-4f);
  EXPECT_NEAR(r.offsetMin().x, 4, 1e-4f);
  EXPECT_NEAR(r.offsetMin().y, 8, 1e-4f);

  // Corners sit at anchor corner + offset: 0.2·1080 + 4, 0.1·1920 + 8; 0.6·1080 − 15, 0.3·1920 + 25.
  ExpectRect(r.WorldRect(), 220, 200, 633 - 220, 601 - 200);
}

TEST_F(RectTransformTest, WorldRectThroughTwoLevels) {
  RectTransform& panel = Child(canvasObject);  // stretched with a 40-unit margin
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  panel.sizeDelta = {-80, -80};
  // An object without a rect in between: the child's parent rect is still the panel's.
  SceneObject& group = ChildObject(panel.object(), "group");
  RectTransform& badge = Child(group);
  badge.anchorMin = badge.anchorMax = badge.pivot = {1, 1};
  badge.anchoredPosition = {-10, -20};
  badge.sizeDelta = {64, 32};

  ExpectRect(panel.WorldRect(), 40, 40, 1000, 1840);
  // Measured from the panel's upper right corner at (1040, 1880), which gives a lower left corner
  // of (966, 1828). Falling back to the canvas because the group has no rect would give 1006 and
  // 1868.
  ExpectRect(badge.WorldRect(), 1040 - 10 - 64, 1880 - 20 - 32, 64, 32);
}

struct ScaleCase {
  glm::vec2 screen;
  float match;
  float scale;
  // When set, this takes the place of match on the landscape screens in the table; the upright
  // ones keep match.
  std::optional<float> matchOnWider = std::nullopt;
};

// The scale is (width / 1080)^(1 - match) · (height / 1920)^match. For 1080×2400 the ratios are 1
// and 1.25, so match 0 gives 1, match 1 gives 1.25 and 0.5 gives their geometric mean, about
// 1.118.
TEST_F(RectTransformTest, CanvasScalesToTheScreen) {
  const ScaleCase cases[] = {
      {{1080, 1920}, 0.5f, 1.0f},
      {{720, 1280}, 0.5f, 2.0f / 3},          // same aspect: every match agrees
      {{1080, 2400}, 0.0f, 1.0f},              // by width
      {{1080, 2400}, 1.0f, 1.25f},             // by height
      {{1080, 2400}, 0.5f, std::sqrt(1.25f)},  // halfway in log space
      {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
      {{0, 0}, 0.5f, 1.0f},                    // minimised: no NaN
      // A landscape window keeps the whole reference height; upright screens keep the match.
      {{2160, 1920}, 0.5f, 1.0f, 1.0f},
      {{1280, 800}, 0.5f, 800.0f / 1920, 1.0f},
      {{1080, 2400}, 0.5f, std::sqrt(1.25f), 1.0f},
      {{720, 1280}, 0.5f, 2.0f / 3, 1.0f},
  };
  // One rect serves all cases. Anchored at the lower left corner, it does not depend on the canvas
  // size, so its screen rect is its own numbers times the scale.
  RectTransform& r = Child(canvasObject);
  r.anchorMin = r.anchorMax = r.pivot = {0, 0};
  r.anchoredPosition = {100, 200};
  r.sizeDelta = {50, 60};
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    canvas.SetScreenSize(c.screen);
    canvas.matchWidthOrHeight = c.match;
    canvas.matchOnWiderScreens = c.matchOnWider;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    // For the 0×0 screen the test pins down the scale of 1 but not the canvas size; the rect
    // checks below still run.
    if (c.screen.x > 0) {
      EXPECT_NEAR(canvas.size().x, c.screen.x / c.scale, 1e-2f);
      EXPECT_NEAR(canvas.size().y, c.screen.y / c.scale, 1e-2f);
    }
    ExpectRect(r.ScreenRect(), 100 * c.scale, 200 * c.scale, 50 * c.scale, 60 * c.scale);
    EXPECT_TRUE(r.Contains(glm::vec2(125, 230) * c.scale));
    // The rect ends at x = 150 in canvas units, so 155 lies just outside while 125 is its middle.
    EXPECT_FALSE(r.Contains(glm::vec2(155, 230) * c.scale));
  }
}

TEST_F(RectTransformTest, CanvasFollowsThePointersScreen) {
  Pointer pointer(engine);
  pointer.screenSize = {540, 960};
  // No size was set on the canvas, so it takes the pointer's screen. Both ratios are 0.5, which
  // makes the match irrelevant.
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
  EXPECT_EQ(canvas.size(), glm::vec2(1080, 1920));
  // A stretched rect fills the screen in pixels.
  RectTransform& r = Child(canvasObject);
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  ExpectRect(r.ScreenRect(), 0, 0, 540, 960);
  // A size set on the canvas wins over the pointer's screen, which is still 540×960.
  canvas.SetScreenSize({1080, 1920});
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
}

}  // namespace
}  // namespace engine
