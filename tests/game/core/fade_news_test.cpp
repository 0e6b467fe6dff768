/*
 * Drives the fading cover and the news ticker one frame at a time on a bare engine, without the
 * game's scenes. Each fixture builds a small UI tree and adds the component under test last; the
 * tests then start a fade or set a text, run a number of frames and read back alpha, position or
 * active state. Several set the global time scale to zero to tell what halts with the game from
 * what runs on.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/fade.h"
#include "game/core/news_line.h"

namespace pursuit {
namespace {

// 0.025 s a frame, so 40 frames are one second in the counts below.
constexpr float kFrame = 1.0f / 40;

// A black cover with a red label below it, inactive at the start of each test, as a fade has to
// show it itself.
class CoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::BuildScope build(engine);
    engine::SceneObject& cover = engine.CreateObject("Cover");
    cover.AddComponent<engine::RectTransform>();
    cover.AddComponent<engine::Image>().color = engine::Color::Black();
    engine::SceneObject& label = engine.CreateObject("Label", &cover.transform());
    label.AddComponent<engine::RectTransform>();
    label.AddComponent<engine::Text>().color = {1, 0, 0, 1};
    fade = &cover.AddComponent<Fade>();
    cover.SetActive(false);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // SetUp never fills the Text list, so index 0 relies on Fade having collected the label from its
  // children.
  float LabelAlpha() { return fade->Text[0]->color.a; }

  engine::Engine engine;
  Fade* fade = nullptr;
};

TEST_F(CoverTest, ShowBlackDuringAFadeStopsItOpaque) {
  fade->StartFadeOut();
  Frames(30);
  EXPECT_LT(fade->CoverAlpha(), 1.0f);
  fade->ShowBlack();
  // 2.5 s more, enough for a fade that was still running to lower the alpha again.
  Frames(100);
  EXPECT_TRUE(fade->IsActive);
  EXPECT_EQ(fade->CoverAlpha(), 1.0f);
  EXPECT_EQ(LabelAlpha(), 1.0f);
  EXPECT_EQ(fade->Text[0]->color.r, 1.0f) << "colours are kept";
}

TEST_F(CoverTest, FadeInWithoutOutStaysShownAndOpaque) {
  fade->StartFadeIn(false);
  EXPECT_EQ(fade->CoverAlpha(), 0.0f);
  Frames(400);
  EXPECT_TRUE(fade->IsActive);
  EXPECT_GE(fade->CoverAlpha(), 1.0f);
  // The fade's routine must have finished, not merely be waiting on an opaque cover.
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(CoverTest, FadeInAndOutEndsHidden) {
  fade->StartFadeIn(true);
  Frames(600);
  EXPECT_FALSE(fade->IsActive);
  EXPECT_FALSE(fade->object().activeSelf());
}

// The first message wins: a call made while the cover is up is dropped, not queued or swapped in.
TEST_F(CoverTest, ShowMessageWhileShownChangesNothing) {
  fade->fadeIn = false;
  fade->ShowMessage({"CAUGHT", ""});
  EXPECT_EQ(fade->Text[0]->text, "CAUGHT");
  fade->ShowMessage({"ESCAPED"});
  EXPECT_EQ(fade->Text[0]->text, "CAUGHT");
}

// A fade in halts while the game is frozen; the cover lifting after a load runs on, so a
// level that freezes at once (the first level's tutorial) is not left under it.
TEST_F(CoverTest, AFadeInHaltsWhileTimeIsFrozenAndTheFadeOutRunsOn) {
  fade->StartFadeIn(false);
  Frames(20);
  float alpha = fade->CoverAlpha();
  engine::Time::timeScale = 0;
  Frames(50);
  EXPECT_EQ(fade->CoverAlpha(), alpha);
  engine::Time::timeScale = 1;
  Frames(2);
  EXPECT_GT(fade->CoverAlpha(), alpha);

  fade->StartFadeOut();
  Frames(20);
  alpha = fade->CoverAlpha();
  engine::Time::timeScale = 0;
  Frames(50);
  EXPECT_LT(fade->CoverAlpha(), alpha);
  engine::Time::timeScale = 1;
}

// Step is one frame's change at 40 fps; at any other frame rate a fade lasts as many seconds.
TEST_F(CoverTest, AFadeLastsAsLongAtAnyFrameRate) {
  // A step of 1/16 at 40 fps takes 16 frames, or 0.4 s, from clear to opaque.
  fade->Step = 1.0f / 16;
  fade->WaitTimer = 0.1f;
  for (float fps : {40.0f, 24.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    fade->StartFadeOut();
    double shown = 0;
    // The cap ends the loop if the fade never finishes; the duration check below then fails
    // instead of the test hanging.
    for (int i = 0; i < 2000 && fade->IsActive; ++i) {
      engine.Frame(1.0f / fps);
      shown += 1.0 / fps;
    }
    // The hold and the fade may each end up to a frame late, hence two frames of slack: about
    // 0.083 s at 24 fps but 0.014 s at 144.
    EXPECT_NEAR(shown, 0.1 + 0.4, 2.0 / fps) << "hold, then 0.4 s of fading out";
    fade->StartFadeIn(false);
    shown = 0;
    for (int i = 0; i < 2000 && fade->CoverAlpha() < 1; ++i) {
      engine.Frame(1.0f / fps);
      shown += 1.0 / fps;
    }
    EXPECT_NEAR(shown, 0.4, 2.0 / fps) << "and 0.4 s of fading in";
  }
}

// With no image or label there is no alpha to wait for, so the fade must end by itself, here
// within 0.25 s.
TEST_F(CoverTest, ACoverWithoutImagesEndsAtOnce) {
  engine::SceneObject& bare = engine.CreateObject("Bare");
  Fade& f = bare.AddComponent<Fade>();
  f.StartFadeOut();
  Frames(10);
  EXPECT_FALSE(f.IsActive);
}

class TickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::BuildScope build(engine);
    engine::SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& strip = engine.CreateObject("News", &canvas.transform());
    auto& sr = strip.AddComponent<engine::RectTransform>();
    // Anchored along the canvas's top edge: a zero width delta means the full canvas width, and
    // the height is 60.
    sr.anchorMin = {0, 1};
    sr.anchorMax = {1, 1};
    sr.sizeDelta = {0, 60};
    engine::SceneObject& label = engine.CreateObject("Text", &strip.transform());
    auto& lr = label.AddComponent<engine::RectTransform>();
    lr.anchorMin = {0, 0};
    lr.anchorMax = {0, 1};
    lr.sizeDelta = {100, 0};
    label.AddComponent<engine::Text>();
    news = &strip.AddComponent<NewsLine>();
  }
  engine::Engine engine;
  NewsLine* news = nullptr;
};

TEST_F(TickerTest, StartsHiddenAndAppearsWithItsText) {
  engine.Frame(kFrame);
  EXPECT_FALSE(news->object().activeSelf());
  news->SetText("[NEWS] short");
  EXPECT_TRUE(news->object().activeSelf());
  // SetText also fits the strip to its text, which the scrolling distance below depends on.
  EXPECT_NEAR(news->rect->rect().width, news->text->preferredWidth(), 0.01f);
}

TEST_F(TickerTest, AWideTextScrollsPastTheLeftEdgeThenStartsAgain) {
  engine.Frame(kFrame);
  std::string wide(200, 'W');
  news->SetText(wide);
  news->ResetPos();
  float width = news->rect->rect().width;
  ASSERT_GT(width, 1080.0f);
  float start = width / 2 + 1080;
  EXPECT_EQ(news->rect->anchoredPosition.x, start);

  // The ticker keeps moving while the game is frozen.
  engine::Time::timeScale = 0;
  int frames = 0;
  while (news->rect->offsetMax().x >= -5 && frames < 100000) {
    engine.Frame(kFrame);
    ++frames;
  }
  // The strip is placed by its centre, so its right edge reaches -5 when the centre is at -(width
  // / 2 + 5). For a width of 2000 it travels 2080 + 1005 = 3085 units at 250 * 0.025 = 6.25 a
  // frame, about 494 frames.
  float travelled = start + width / 2 + 5;
  EXPECT_NEAR(frames, travelled / (250 * kFrame), 2);
  // The loop stops on the frame that carries the edge past the limit; the jump back to the start
  // comes on the next one.
  engine.Frame(kFrame);
  EXPECT_EQ(news->rect->anchoredPosition.x, start);
}

TEST_F(TickerTest, HideAfterHidesAfterOnePass) {
  news->hideAfter = true;
  engine.Frame(kFrame);
  news->SetText("[NEWS] gone soon");
  news->ResetPos();
  // At most 800 frames, or 20 s, for the pass; the loop leaves as soon as the strip hides.
  for (int i = 0; i < 40 * 20 && news->object().activeSelf(); ++i) engine.Frame(kFrame);
  EXPECT_FALSE(news->object().activeSelf());
}

}  // namespace
}  // namespace pursuit
