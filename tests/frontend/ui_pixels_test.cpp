// The UI drawn into a real GL context (SDL's offscreen driver without a display): a
// button's pixels land exactly in its rect, a pressed button shrinks and darkens, and a
// label's ink spans the width the headless metrics give it, and an icon turned half about
// x shows upside down. A label changed between frames draws as changed.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <memory>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/view/sprite_library.h"
#include "frontend/renderer.h"
#include "tests/frontend/gl_fixture.h"

namespace frontend {
namespace {

class UiPixels : public testing::GlFixture<200, 300> {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(window_->drawableSize(), kSize);
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    auto& c = canvas->AddComponent<engine::Canvas>();
    c.referenceResolution = kSize;  // one canvas unit per pixel
    pointer.screenSize = kSize;
  }

  // Draws one frame and returns the pixel at (x, y), origin bottom left.
  glm::ivec3 At(int x, int y) {
    auto px = Renderer::ReadPixels(kSize);
    size_t i = (static_cast<size_t>(kSize.y - 1 - y) * kSize.x + static_cast<size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  void Draw() { renderer_->Draw(engine, kSize, look); }

  engine::RectTransform& Button(glm::vec2 at, glm::vec2 size, engine::Color color) {
    engine::RectTransform& r = engine::Widget(*canvas, "Button", {0, 0}, {0, 0}, {0, 0}, at, size);
    auto& image = r.object().AddComponent<engine::Image>();
    image.color = color;
    r.object().AddComponent<engine::Button>();
    return r;
  }

  engine::Engine engine;
  engine::Pointer pointer{engine};
  engine::UiEvents ui{engine, pointer};
  engine::SceneObject* canvas = nullptr;
  Look look;
};

glm::ivec3 Bytes(engine::Color c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 2) {
  glm::ivec3 d = glm::abs(a - b);
  return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

TEST_F(UiPixels, AButtonFillsExactlyItsRect) {
  Button({40, 60}, {80, 50}, {1, 0, 0, 1});
  Draw();
  const glm::ivec3 red{255, 0, 0}, clear = Bytes(look.horizon);
  for (glm::ivec2 in : {glm::ivec2(40, 60), glm::ivec2(119, 60), glm::ivec2(40, 109), glm::ivec2(119, 109), glm::ivec2(80, 85)})
    EXPECT_TRUE(Near(At(in.x, in.y), red)) << "inside at " << in.x << "," << in.y;
  for (glm::ivec2 out : {glm::ivec2(39, 85), glm::ivec2(120, 85), glm::ivec2(80, 59), glm::ivec2(80, 110), glm::ivec2(5, 5)})
    EXPECT_TRUE(Near(At(out.x, out.y), clear)) << "outside at " << out.x << "," << out.y;
}

TEST_F(UiPixels, APressedButtonShrinksAndDarkens) {
  Button({40, 60}, {80, 50}, {1, 0, 0, 1});
  pointer.Press({80, 85});
  engine.Frame(1.0f / 40);
  ASSERT_NE(ui.pressed(), nullptr);
  Draw();
  EXPECT_TRUE(Near(At(80, 85), {217, 0, 0}, 3)) << "15 % darker";
  EXPECT_TRUE(Near(At(41, 61), Bytes(look.horizon))) << "the corner moved in";
  pointer.Release({80, 85});
  engine.Frame(1.0f / 40);
  Draw();
  EXPECT_TRUE(Near(At(41, 61), {255, 0, 0})) << "back to its size once released";
}

TEST_F(UiPixels, ALabelsInkSpansTheWidthTheMetricsGive) {
  if (!engine::FontMetrics::Shared().fontAvailable()) GTEST_SKIP() << "no DejaVu Sans here";
  engine::RectTransform& r = engine::Widget(*canvas, "Label", {0, 0}, {0, 0}, {0, 0}, {10, 200}, {180, 60});
  auto& text = r.object().AddComponent<engine::Text>();
  text.text = "PLAY";
  text.fontSize = 40;
  text.color = {1, 1, 1, 1};
  Draw();
  auto px = Renderer::ReadPixels(kSize);
  int left = kSize.x, right = -1;
  for (int y = 200; y < 260; ++y)
    for (int x = 0; x < kSize.x; ++x) {
      size_t i = (static_cast<size_t>(kSize.y - 1 - y) * kSize.x + static_cast<size_t>(x)) * 4;
      if (px[i] > 240 && px[i + 1] > 240 && px[i + 2] > 240) left = std::min(left, x), right = std::max(right, x);
    }
  ASSERT_GE(right, left) << "no white ink drawn";
  EXPECT_GE(left, 10) << "upper left: ink starts at the rect's left";
  const float width = engine::FontMetrics::Shared().Width("PLAY", 40);
  EXPECT_NEAR(static_cast<float>(right - left + 1), width, width * 0.12f);
}

// The renderer keeps each label's layout between frames; whatever it is keyed on, a change
// to any of these must show in the very next frame.
TEST_F(UiPixels, ALabelChangedBetweenFramesIsDrawnAsChanged) {
  if (!engine::FontMetrics::Shared().fontAvailable()) GTEST_SKIP() << "no DejaVu Sans here";
  engine::RectTransform& r = engine::Widget(*canvas, "Label", {0, 0}, {0, 0}, {0, 0}, {10, 100}, {180, 80});
  auto& text = r.object().AddComponent<engine::Text>();
  // The columns of white ink in the label's rows, after drawing a frame.
  auto ink = [&] {
    Draw();
    auto px = Renderer::ReadPixels(kSize);
    glm::ivec2 span{kSize.x, -1};
    for (int y = 100; y < 180; ++y)
      for (int x = 0; x < kSize.x; ++x) {
        size_t i = (static_cast<size_t>(kSize.y - 1 - y) * kSize.x + static_cast<size_t>(x)) * 4;
        if (px[i] > 240 && px[i + 1] > 240 && px[i + 2] > 240) span = {std::min(span.x, x), std::max(span.y, x)};
      }
    return span;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string drawn;  // what the label then shows
    float size;
  };
  const Case cases[] = {
      {"longer text", [&] { text.text = "PLAY PLAY"; }, "PLAY PLAY", 30},
      {"shorter text", [&] { text.text = "PL"; }, "PL", 30},
      {"other letters, as many", [&] { text.text = "WWWW"; }, "WWWW", 30},
      {"a smaller font", [&] { text.fontSize = 15; }, "PLAY", 15},
      {"right aligned in a narrower rect",
       [&] {
         text.alignment = engine::TextAlignment::UpperRight;
         r.sizeDelta = {120, 80};
       },
       "PLAY", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    text.text = "PLAY";
    text.fontSize = 30;
    text.alignment = engine::TextAlignment::UpperLeft;
    r.sizeDelta = {180, 80};
    ink();
    ink();  // the layout now kept
    c.change();
    const glm::ivec2 span = ink();
    ASSERT_GE(span.y, span.x) << "no white ink drawn";
    const float width = engine::FontMetrics::Shared().Width(c.drawn, c.size);
    EXPECT_NEAR(static_cast<float>(span.y - span.x + 1), width, width * 0.12f + 2);
    if (text.alignment == engine::TextAlignment::UpperRight)
      EXPECT_NEAR(span.y, 10 + r.sizeDelta.x, 4) << "ink ends at the rect's right";
    else
      EXPECT_NEAR(span.x, 10, 4) << "ink starts at the rect's left";
  }
}

// The tutorial's hand is turned half about x to point down; the icon must show so.
TEST_F(UiPixels, AnIconTurnedHalfAboutXIsDrawnUpsideDown) {
  engine::Sprite top;
  top.plate = false;
  top.shapes.push_back({});  // a rect over the upper half
  top.shapes.back().a = {0, 0.55f};
  top.shapes.back().b = {1, 1};
  top.shapes.back().radius = 0;
  engine::SpriteLibrary::Shared().Add("test_upper_half", top);
  engine::RectTransform& r = engine::Widget(*canvas, "Hand", {0, 0}, {0, 0}, {0, 0}, {50, 100}, {100, 100});
  auto& image = r.object().AddComponent<engine::Image>();
  image.sprite = "test_upper_half";
  image.color = {1, 1, 1, 1};
  const glm::ivec3 white{255, 255, 255}, clear = Bytes(look.horizon);
  Draw();
  EXPECT_TRUE(Near(At(100, 185), white, 4));
  EXPECT_TRUE(Near(At(100, 115), clear, 4));
  r.transform().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0)));
  Draw();
  EXPECT_TRUE(Near(At(100, 185), clear, 4)) << "the upper half went down";
  EXPECT_TRUE(Near(At(100, 115), white, 4));
  EXPECT_TRUE(Near(At(40, 115), clear, 4)) << "in its own rect";
}

// The icon atlas grows as icons are first drawn, within a frame and between frames: icons
// drawn before a growth, in its frame and after it, still show their own shapes.
TEST_F(UiPixels, IconsKeepTheirShapesAsTheAtlasGrows) {
  constexpr int kIcons = 17;  // a row of eight cells filled twice over
  auto half = [](bool upper) {
    engine::Sprite s;
    s.plate = false;
    s.shapes.push_back({});
    s.shapes.back().a = {0, upper ? 0.55f : 0.0f};
    s.shapes.back().b = {1, upper ? 1.0f : 0.45f};
    s.shapes.back().radius = 0;
    return s;
  };
  for (int i = 0; i < kIcons; ++i) engine::SpriteLibrary::Shared().Add("test_grow_" + std::to_string(i), half(i % 3 == 0));
  auto at = [](int i) { return glm::ivec2((i % 5) * 40, (i / 5) * 40); };
  auto icon = [&](int i) {
    engine::RectTransform& r = engine::Widget(*canvas, "Icon", {0, 0}, {0, 0}, {0, 0}, at(i), {40, 40});
    auto& image = r.object().AddComponent<engine::Image>();
    image.sprite = "test_grow_" + std::to_string(i);
    image.color = {1, 1, 1, 1};
  };
  const glm::ivec3 white{255, 255, 255}, clear = Bytes(look.horizon);
  auto check = [&](int shown) {
    Draw();
    for (int i = 0; i < shown; ++i) {
      const bool upper = i % 3 == 0;
      const glm::ivec2 p = at(i) + glm::ivec2(20, 0);
      EXPECT_TRUE(Near(At(p.x, p.y + 30), upper ? white : clear, 4)) << "icon " << i << " of " << shown;
      EXPECT_TRUE(Near(At(p.x, p.y + 10), upper ? clear : white, 4)) << "icon " << i << " of " << shown;
    }
  };
  for (int i = 0; i < 10; ++i) icon(i);
  check(10);  // grew in the frame, after eight icons were placed
  for (int i = 10; i < kIcons; ++i) icon(i);
  check(kIcons);
}

// Quads of one kind share a draw, moved past others only where they do not overlap: each
// overlap still shows the later quad over the earlier one, blended as drawn in order.
TEST_F(UiPixels, OverlapsShowTheLaterQuadWhateverTheirKinds) {
  engine::Sprite rounded;
  rounded.plate = true;
  rounded.cornerRadius = 0.2f;
  engine::SpriteLibrary::Shared().Add("test_rounded", rounded);
  auto rect = [&](glm::vec2 at, glm::vec2 size, engine::Color color, const char* sprite) {
    engine::RectTransform& r = engine::Widget(*canvas, "Rect", {0, 0}, {0, 0}, {0, 0}, at, size);
    auto& image = r.object().AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
  };
  rect({10, 10}, {100, 100}, {1, 0, 0, 0.5f}, "");               // a: half red
  rect({60, 60}, {100, 100}, {0, 0, 1, 1}, "test_rounded");      // b: a blue plate over a
  rect({120, 120}, {60, 60}, {0, 1, 0, 0.5f}, "");               // c: half green over b, not a
  rect({150, 10}, {40, 40}, {1, 1, 0, 0.5f}, "");                // d: apart from all
  Draw();
  const glm::ivec3 clear = Bytes(look.horizon);
  auto half = [](glm::ivec3 over, glm::ivec3 under) { return (over + under) / 2; };
  EXPECT_TRUE(Near(At(30, 30), half({255, 0, 0}, clear), 3)) << "a alone";
  EXPECT_TRUE(Near(At(90, 90), {0, 0, 255})) << "b over a";
  EXPECT_TRUE(Near(At(140, 140), half({0, 255, 0}, {0, 0, 255}), 3)) << "c over b";
  EXPECT_TRUE(Near(At(170, 30), half({255, 255, 0}, clear), 3)) << "d alone";
  EXPECT_EQ(renderer_->stats().drawCalls, 3) << "a and d in one draw, then b, then c";
}

// Under an opaque rect over the whole screen (the load cover at its darkest) nothing is
// drawn, the 3D view included, and the cover itself is a clear; a cover on its way out still
// shows what is under it.
TEST_F(UiPixels, AnOpaqueCoverOverTheScreenHidesAllBeneathIt) {
  Button({40, 60}, {80, 50}, {1, 0, 0, 1});
  engine::RectTransform& r = engine::Widget(*canvas, "Cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& cover = r.object().AddComponent<engine::Image>();
  cover.color = {0, 0, 0, 1};
  Draw();
  EXPECT_TRUE(Near(At(80, 85), {0, 0, 0}));
  EXPECT_EQ(renderer_->stats().drawCalls, 0);
  cover.color.a = 0.5f;
  Draw();
  EXPECT_TRUE(Near(At(80, 85), {128, 0, 0}, 3)) << "the button through the fading cover";
  EXPECT_EQ(renderer_->stats().drawCalls, 2);
}

}  // namespace
}  // namespace frontend
