// The tutorial's hand on screens of every shape: over the police button, its finger on the
// button's top edge, and later in the street, never off the screen.
#include <gtest/gtest.h>

#include <string>

#include "content/host/game_queries.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actions/block_timer.h"
#include "game/actions/buttons.h"
#include "game/actions/sniper.h"
#include "game/core/main_script.h"
#include "game/shell/action_slot.h"
#include "game/shell/level_units.h"
#include "tests/support/game_fixture.h"

namespace pursuit {
namespace {

// Plays the tutorial on one screen size per run and measures where its hand lands, in screen
// pixels. The tutorial halts game time at each lesson, so the test waits for the freeze, does what
// the lesson asks and waits for the next one: police car, sniper shot, then roadblock. These steps
// must keep their order, since each freeze follows from the action before it. At the end a tap at
// the fingertip has to place a roadblock.
class TutorHandPlacement : public testing::GameFixture, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  MainScript& main() { return *MainScript::Instance(); }
  engine::Rect HandRect() { return main().tutorHand->ScreenRect(); }
  engine::Rect ButtonRect(int i) { return main().Btns[i]->rectTransform()->ScreenRect(); }
  // Frames go on being stepped while the time scale is 0, so a freeze is seen by polling for it.
  bool UntilFrozen() { return FramesUntil([] { return engine::Time::timeScale == 0; }, 40 * 5); }
};

TEST_P(TutorHandPlacement, PointsDownAtThePoliceButtonThenIntoTheStreet) {
  const glm::vec2 screen = GetParam();
  // The screen size is set before the game starts, so the interface is first laid out for the
  // shape under test.
  host->pointer().screenSize = GetParam();
  Start();
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Level1"; }, 20));
  ASSERT_TRUE(UntilFrozen());
  GameQueries game(*host);
  std::optional<glm::vec2> at = game.TutorHandAt();
  ASSERT_TRUE(at);
  EXPECT_EQ(game.ActionButtonUnder(at->x), 0);
  const engine::Rect hand = HandRect(), button = ButtonRect(0);
  // Screen y grows upward, so a rectangle's y is its lower edge, and for the hand that is the
  // fingertip. With a button 100 pixels tall whose top is at 150, the fingertip must lie between
  // 130 and 170.
  const float top = button.y + button.height;
  EXPECT_GT(hand.y, top - button.height * 0.2f) << "the finger ends on the button's top edge";
  EXPECT_LT(hand.y, top + button.height * 0.2f);
  EXPECT_GT(hand.width, button.width * 0.6f) << "seen at a glance";

  main().Buttons->ButtonClick(ActionSlot::PoliceCar);
  ASSERT_TRUE(UntilFrozen());
  main().Buttons->ButtonClick(ActionSlot::Shooting);
  Frames(1);
  ASSERT_TRUE(main().Units() && main().Units()->Sniper);
  main().Units()->Sniper->Shoot();
  ASSERT_TRUE(UntilFrozen());
  main().Buttons->ButtonClick(ActionSlot::Roadblock);
  Frames(60);
  ASSERT_TRUE(game.TutorHandAt()) << "pointing into the street";
  const engine::Rect street = HandRect();
  EXPECT_GE(street.x, 0);
  EXPECT_LE(street.x + street.width, screen.x);
  EXPECT_GT(street.y, ButtonRect(0).y + ButtonRect(0).height);
  // The 50 is in the hand's own layout units and is scaled to pixels by its drawn height: a hand
  // 200 units tall drawn 100 pixels high needs 25 pixels of room above it.
  EXPECT_LE(street.y + street.height + 50 * (street.height / main().tutorHand->sizeDelta.y), screen.y)
      << "its bobbing stays on the screen";

  BlockTimer* window = main().BlockWindow();
  ASSERT_TRUE(window && window->isGoing && window->countBlockText);
  const engine::Rect count = window->countBlockText->rectTransform()->ScreenRect();
  // A wide window's view has the road ahead right under the count.
  if (screen.y > screen.x) {
    EXPECT_LT(street.y + street.height + 50 * (street.height / main().tutorHand->sizeDelta.y), count.y)
        << "on a phone the hand leaves the roadblock count readable";
  }

  // A player taps where the finger ends, and a roadblock stands there.
  const glm::vec2 finger{street.x + street.width / 2, street.y + 4};
  host->pointer().Press(finger);
  host->pointer().Release(finger);
  Frames(2);
  EXPECT_EQ(window->BlockCount, 1) << "tapped at " << finger.x << "," << finger.y;
}

// GoogleTest allows only letters, digits and underscores in these names, hence the x between the
// two numbers, as in 540x960.
std::string ScreenName(const ::testing::TestParamInfo<glm::ivec2>& p) {
  return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
}

// The first three are upright and also run the check against the roadblock count; the two wide
// ones skip it.
INSTANTIATE_TEST_SUITE_P(Screens, TutorHandPlacement,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(360, 640), glm::ivec2(1080, 2400),
                                           glm::ivec2(1280, 720), glm::ivec2(1280, 800)),
                         ScreenName);

}  // namespace
}  // namespace pursuit
