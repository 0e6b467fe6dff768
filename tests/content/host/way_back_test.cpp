/*
 * Checks what a press of back does while the offer to continue is open, both on the panel itself
 * and with an advertisement over it. The result of the press says whether anything took it, and
 * two frames then run before the effects are checked.
 */
#include "content/host/way_back.h"

#include "engine/ui/text.h"
#include "game/core/continue_ui.h"
#include "game/core/lose_ui.h"
#include "game/core/main_script.h"
#include "tests/game/core/level_fixture.h"

namespace pursuit::content {
namespace {

class WayBackTest : public testing::LevelFixture {
 protected:
  ContinueUI& offer() { return *main().ContinueUI; }
  bool DeclineShown() { return offer().noThanksText->object().activeSelf(); }
  bool Back() {
    bool pressed = PressBack(*host);
    Frames(2);
    return pressed;
  }
};

TEST_F(WayBackTest, OnTheContinuePanelBackIsNoThanksOnceItShows) {
  InLevel(2);
  offer().Show();
  Frames(2);
  // A refused press must also leave the panel open, so the wait below starts from an unchanged
  // offer.
  EXPECT_FALSE(Back()) << "no way back during the first second, as none is shown";
  EXPECT_TRUE(offer().IsActive);
  ASSERT_TRUE(FramesUntil([&] { return DeclineShown(); }, 60));
  EXPECT_TRUE(Back());
  EXPECT_FALSE(offer().IsActive);
  EXPECT_TRUE(main().LoseUI->IsActive);
}

// Continue, then back twice: the first skips the advertisement, the second declines.
TEST_F(WayBackTest, BackSkipsTheContinueAdvertisementAndThenDeclines) {
  WithAds(engine::AdMode::Ready);
  InLevel(2);
  offer().Show();
  Frames(5);
  offer().Continue();
  Frames(2);
  ASSERT_TRUE(host->publisher().IsShowing());
  EXPECT_TRUE(Back());
  EXPECT_FALSE(host->publisher().IsShowing());
  // Skipping the advertisement returns to the offer without closing it, which leaves something for
  // the second press to decline.
  EXPECT_TRUE(offer().IsActive);
  EXPECT_TRUE(Back());
  EXPECT_TRUE(main().LoseUI->IsActive);
}

}  // namespace
}  // namespace pursuit::content
