// Steady frames of the UI allocate nothing: every allocation in this binary is counted.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/input/pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "frontend/ui_renderer.h"
#include "tests/frontend/gl_fixture.h"
#include "tests/support/counting_new.h"

namespace frontend {
namespace {

using pursuit::testing::allocations;
using pursuit::testing::counting;

class UiRendererAllocations : public testing::GlFixture<300, 400> {};

// Labels of every kind a HUD has: plain and outlined, several lines, each alignment, one on a
// pressed button, one sliding across the screen and a counter that ticks every frame.
TEST_F(UiRendererAllocations, SteadyFramesOfLabelsAllocateNothing) {
  if (!engine::FontMetrics::Shared().fontAvailable()) GTEST_SKIP() << "no DejaVu Sans here";
  engine::Engine engine;
  engine::Pointer pointer{engine};
  engine::UiEvents ui{engine, pointer};
  pointer.screenSize = kSize;
  engine::SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>().referenceResolution = {150, 200};  // two pixels a unit
  auto label = [&](glm::vec2 at, const char* s, engine::TextAlignment alignment) -> engine::Text& {
    engine::RectTransform& r = engine::Widget(canvas, s, {0, 0}, {0, 0}, {0, 0}, at, {70, 30});
    auto& text = r.object().AddComponent<engine::Text>();
    text.text = s;
    text.fontSize = 12;
    text.alignment = alignment;
    return text;
  };
  for (int a = 0; a < 9; ++a)
    label({5 + 70 * static_cast<float>(a % 2), 5 + 20 * static_cast<float>(a)}, "Städte\nÉtoile", static_cast<engine::TextAlignment>(a));
  label({80, 100}, "WANTED", engine::TextAlignment::MiddleCenter).outlineWidth = 2;
  engine::Text& ticker = label({0, 170}, "Police give chase", engine::TextAlignment::MiddleLeft);
  engine::Text& counter = label({80, 170}, "0", engine::TextAlignment::MiddleRight);
  engine::RectTransform& button = engine::Widget(canvas, "Button", {0, 0}, {0, 0}, {0, 0}, {80, 130}, {60, 30});
  button.object().AddComponent<engine::Image>();
  button.object().AddComponent<engine::Button>();
  engine::Widget(button.object(), "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}).object().AddComponent<engine::Text>().text =
      "GO";
  pointer.Press({220, 290});
  engine.Frame(1.0f / 40);
  ASSERT_NE(ui.pressed(), nullptr);

  UiRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(window_->glsl(), error)) << error;
  FrameStats stats;
  auto frame = [&](int i) {
    ticker.object().GetComponent<engine::RectTransform>()->anchoredPosition.x = static_cast<float>(-i);
    counter.text = std::to_string(i % 10);  // short enough to sit in the string itself
    renderer.Draw(engine, kSize, stats);
  };
  for (int i = 0; i < 10; ++i) frame(i);  // every digit laid out once
  allocations = 0;
  counting = true;
  for (int i = 0; i < 20; ++i) frame(i);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(stats.triangles, 0) << "nothing drawn";
}

}  // namespace
}  // namespace frontend
