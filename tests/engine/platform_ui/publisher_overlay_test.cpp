/*
 * Drives a PublisherOverlay with simulated pointer clicks and fixed 1/40 s frames, then compares
 * the reward and closed events of the publisher with expected strings. Show builds the publisher
 * first and the overlay on top of it; a test then starts an advertisement, steps frames up to or
 * short of the end of the countdown, and clicks the close control it finds through the overlay. A
 * close takes effect within the click, but its events come one frame later, so tests step on
 * before they read the list.
 */
#include "engine/platform_ui/publisher_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "tests/engine/platform/publisher_fixture.h"

namespace engine {
namespace {

class PublisherOverlayTest : public testing::PublisherFixture {
 protected:
  LocalPublisher& Show(AdMode mode, double adSeconds = 3) {
    LocalPublisher& p = Make(mode, adSeconds);
    overlay = std::make_unique<PublisherOverlay>(engine, p);
    return p;
  }
  // The overlay is built on the publisher, so it has to go first. The base TearDown calls this
  // just before it resets the publisher; without it the overlay, being a member, would live until
  // the fixture object itself is destroyed.
  void BeforePublisherGoes() override { overlay.reset(); }
  // Press and release both fall before a single frame, so the whole click is handled in it. That
  // frame also moves a running countdown on by 1/40 s.
  void Click(glm::vec2 at) {
    pointer.Press(at);
    pointer.Release(at);
    Frames(1);
  }
  // Pointer positions are screen pixels, hence ScreenRect. The panel must already have been built,
  // as the button is used without a null check.
  glm::vec2 CloseControl() const {
    return overlay->CloseButton()->GetComponent<RectTransform>()->ScreenRect().center();
  }
  std::string CloseLabel() const {
    return overlay->CloseButton()->object().GetComponentInChildren<Text>()->text;
  }
  std::string Countdown() const {
    for (Text* t : overlay->Panel()->GetComponentsInChildren<Text>())
      if (t->object().name == "Countdown") return t->text;
    // Differs from the empty text of a finished countdown, so a missing label cannot pass for one.
    return "?";
  }

  Pointer pointer{engine};
  UiEvents ui{engine, pointer};
  std::unique_ptr<PublisherOverlay> overlay;
};

TEST_F(PublisherOverlayTest, InstantModeBuildsNoPanel) {
  LocalPublisher& p = Show(AdMode::Instant);
  p.ShowRewarded(kPurpose, "panzer");
  p.ShowBanner();
  Frames(1);
  EXPECT_EQ(overlay->Panel(), nullptr);
  EXPECT_EQ(overlay->Banner(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{kPaid, kClosed}));
}

TEST_F(PublisherOverlayTest, PanelCountsDownRealTimeThenClosingPaysAndCloses) {
  LocalPublisher& p = Show(AdMode::Ready);
  Frames(1);
  Time::timeScale = 0;  // the game froze itself; the advertisement still runs
  p.ShowRewarded(kPurpose, "panzer");
  ASSERT_TRUE(p.IsShowing());
  EXPECT_FALSE(p.IsRewardedReady()) << "one at a time";
  Canvas* canvas = overlay->Panel()->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, PublisherOverlay::PanelSortingOrder);
  bool titled = false;
  for (Text* t : overlay->Panel()->GetComponentsInChildren<Text>()) titled = titled || t->text == "ADVERTISEMENT";
  EXPECT_TRUE(titled);
  EXPECT_EQ(Countdown(), "3");

  Frames(119);  // 2.975 s
  EXPECT_FALSE(p.CountdownOver());
  EXPECT_EQ(CloseLabel(), "SKIP");
  // Whole seconds are rounded up: 120 - 119 = 1 frame, or 0.025 s, is left and still reads 1. The
  // label goes empty when the time is up.
  EXPECT_EQ(Countdown(), "1");
  EXPECT_NEAR(p.SecondsLeft(), 0.025, 1e-4);
  Frames(1);  // 3 s
  EXPECT_TRUE(p.CountdownOver());
  EXPECT_EQ(CloseLabel(), "CLOSE");
  EXPECT_EQ(Countdown(), "");
  EXPECT_TRUE(events.empty());

  Click(CloseControl());
  EXPECT_FALSE(p.IsShowing());
  EXPECT_FALSE(overlay->Panel()->activeSelf());
  EXPECT_TRUE(events.empty()) << "not inside the click";
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{kPaid, kClosed}));
  EXPECT_EQ(Time::timeScale, 0) << "the time scale is the game's";
  EXPECT_TRUE(p.IsRewardedReady());
}

TEST_F(PublisherOverlayTest, ClosingEarlyGivesNoReward) {
  LocalPublisher& p = Show(AdMode::Ready, 3);
  p.ShowRewarded(kPurpose, "panzer");
  // 60 frames are 1.5 s of the 3 s, so the click below skips the advertisement and earns only the
  // closed event.
  Frames(60);
  Click(CloseControl());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{kClosed}));
  EXPECT_FALSE(p.IsShowing());

  // The panel is reused, and its countdown starts afresh.
  p.ShowRewarded(kPurpose, "panzer");
  EXPECT_TRUE(overlay->Panel()->activeSelf());
  EXPECT_FALSE(p.CountdownOver());
  // 120 / 40 = 3 s, the full length, so this close pays. Close is called directly here and gives
  // the same two events as a click on the control.
  Frames(120);
  p.Close();
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{kClosed, kPaid, kClosed}));
}

TEST_F(PublisherOverlayTest, ThePanelBlocksTheGameBeneath) {
  SceneObject& canvas = engine.CreateObject("GameCanvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>().sortingOrder = 100;
  SceneObject& game = engine.CreateObject("FullScreenButton", &canvas.transform());
  auto& r = game.AddComponent<RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  game.AddComponent<Image>();
  int clicks = 0;
  game.AddComponent<Button>().onClick.AddPersistent([&] { ++clicks; });
  // The centre of the 1080×1920 reference screen, which the button covers because its anchors
  // stretch it over the whole canvas.
  const glm::vec2 middle{540, 960};

  LocalPublisher& p = Show(AdMode::Ready);
  Click(middle);
  ASSERT_EQ(clicks, 1) << "the button works";
  p.ShowRewarded(kPurpose, "panzer");
  Click(middle);
  // 200 pixels below the close control the press meets the panel but not the button: it neither
  // reaches the game nor closes the advertisement.
  Click(CloseControl() - glm::vec2(0, 200));
  EXPECT_EQ(clicks, 1) << "blocked while the panel shows";
  EXPECT_TRUE(p.IsShowing());
  Click(CloseControl());
  EXPECT_FALSE(p.IsShowing());
  Click(middle);
  EXPECT_EQ(clicks, 2) << "free again";
}

TEST_F(PublisherOverlayTest, TheInterstitialIsThePanelWithoutEvents) {
  LocalPublisher& p = Show(AdMode::Ready, 1);
  p.ShowInterstitial();
  ASSERT_TRUE(p.IsShowing());
  p.ShowRewarded(kPurpose, "panzer");  // ignored: one advertisement at a time
  Frames(40);
  Click(CloseControl());
  // A rewarded advertisement raises its events one frame after the closing click, so two quiet
  // frames show that neither the interstitial nor the ignored request raises any.
  Frames(2);
  EXPECT_FALSE(p.IsShowing());
  EXPECT_TRUE(events.empty());
}

TEST_F(PublisherOverlayTest, TheBannerIsAStripAtTheBottomShownOnce) {
  LocalPublisher& p = Show(AdMode::Ready);
  p.ShowBanner();
  p.ShowBanner();
  ASSERT_TRUE(p.BannerShown());
  std::vector<Canvas*> banners;
  for (Canvas* c : engine.FindObjectsOfType<Canvas>())
    if (c->object().name == "Banner") banners.push_back(c);
  ASSERT_EQ(banners.size(), 1u);
  SceneObject* hit = ui.Raycast({540, 20});
  ASSERT_NE(hit, nullptr);
  // The ray may hit a graphic inside the strip, so the test climbs to the canvas that owns it.
  EXPECT_EQ(hit->GetComponentInParent<Canvas>(), banners[0]);
  EXPECT_EQ(ui.Raycast({540, 400}), nullptr) << "only the strip";

  // Its scene unloaded under it: no longer shown, and a new request builds it again.
  engine.UnloadScene(overlay->Banner()->scene());
  EXPECT_FALSE(p.BannerShown());
  p.ShowBanner();
  EXPECT_TRUE(p.BannerShown());
  EXPECT_TRUE(overlay->Banner()->scene().isLoaded());
}

TEST_F(PublisherOverlayTest, APanelWhoseSceneGoesClosesWithoutReward) {
  // With 0 seconds there is no countdown to cut short, so the missing reward comes from the unload
  // and not from closing early.
  LocalPublisher& p = Show(AdMode::Ready, 0);
  p.ShowRewarded(kPurpose, "panzer");
  engine.UnloadScene(overlay->Panel()->scene());
  Frames(2);
  EXPECT_FALSE(p.IsShowing());
  EXPECT_EQ(events, (std::vector<std::string>{kClosed}));
  p.ShowRewarded(kPurpose, "panzer");
  ASSERT_TRUE(p.IsShowing()) << "a new overlay is built";
  EXPECT_TRUE(overlay->Panel()->scene().isLoaded());
}

}  // namespace
}  // namespace engine
