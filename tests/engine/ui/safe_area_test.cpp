/*
 * Checks that a full-canvas widget with SafeArea shrinks away from system insets and from
 * ScreenCover strips lying on a different canvas. Tests change the covers or the static insets,
 * then call Safe(), which runs a frame before measuring.
 */
#include "engine/ui/safe_area.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// A 540×960 screen: canvas units are two pixels.
class SafeAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::BuildScope build(engine);
    for (SceneObject** c : {&game, &overlay}) {
      *c = &engine.CreateObject("Canvas");
      (*c)->AddComponent<RectTransform>();
      (*c)->AddComponent<Canvas>().SetScreenSize({540, 960});
    }
    safe = &Widget(*game, "Safe", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    safe->object().AddComponent<SafeArea>();
  }
  // The insets are static, so they would outlast this engine and shift the next test's rectangle.
  void TearDown() override { SafeArea::systemInsets = {}; }
  RectTransform& Cover(glm::vec2 anchor, glm::vec2 position, float height) {
    // The pivot follows the anchor, so a strip at 0 grows up from the bottom edge and one at 1
    // hangs down from the top.
    RectTransform& r = Widget(*overlay, "Strip", {0, anchor.y}, {1, anchor.y}, {0.5f, anchor.y}, position, {0, height});
    r.object().AddComponent<ScreenCover>();
    return r;
  }
  Rect Safe() {
    engine.Frame(1.0f / 40);
    return safe->WorldRect();
  }

  Engine engine;
  SceneObject* game = nullptr;
  SceneObject* overlay = nullptr;
  RectTransform* safe = nullptr;
};

TEST_F(SafeAreaTest, ItSpansTheCanvasButWhatCoversItsEdges) {
  EXPECT_EQ(Safe(), (Rect{0, 0, 1080, 1920})) << "nothing covers a desktop's window";

  RectTransform& banner = Cover({0, 0}, {0, 0}, 150);
  EXPECT_EQ(SafeArea::Current(engine), (Insets{0, 0, 0, 75})) << "screen pixels";
  EXPECT_EQ(Safe(), (Rect{0, 150, 1080, 1770})) << "above the banner";

  SafeArea::systemInsets = {20, 10, 40, 30};  // a notch above, a gesture bar below
  // Insets run left, right, top, bottom: 20 + 10 pixels take 60 units of width, and at the bottom
  // max(75, 30) pixels gives 150.
  EXPECT_EQ(Safe(), (Rect{40, 150, 1080 - 60, 1920 - 150 - 80})) << "the banner over the gesture bar: the higher wins";

  banner.object().SetActive(false);
  EXPECT_EQ(Safe(), (Rect{40, 60, 1020, 1780})) << "a hidden banner covers nothing";

  SafeArea::systemInsets = {};
  Cover({0, 1}, {0, 0}, 100);
  // This strip spans 910 to 1010, touching neither edge.
  Cover({0, 0.5f}, {0, 0}, 100);
  EXPECT_EQ(Safe(), (Rect{0, 0, 1080, 1820})) << "a strip at the top ends it there; one across the middle is no edge's";
}

}  // namespace
}  // namespace engine
