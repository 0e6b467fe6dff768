// The win, continue and lose panels in the whole game.
#include <array>
#include <optional>

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/vehicle/car_controller.h"
#include "game/actions/buttons.h"
#include "game/core/continue_ui.h"
#include "game/core/game_script.h"
#include "game/core/level_loader.h"
#include "game/core/lose_timer.h"
#include "game/core/lose_ui.h"
#include "game/core/main_script.h"
#include "game/core/win_ui.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"
#include "game/view/camera_forwarding.h"
#include "tests/game/core/level_fixture.h"

namespace pursuit {
namespace {

// Each accessor looks its panel up through MainScript again, so none keeps a pointer from one call
// to the next.
class OutcomeTest : public testing::LevelFixture {
 protected:
  WinUI& win() { return *main().WinUI; }
  ContinueUI& offer() { return *main().ContinueUI; }
  bool DeclineShown() { return offer().noThanksText->object().activeSelf(); }
  std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
  // The level-finished reports that give a win (result 0).
  int WinsReported() {
    // The pattern spans the closing quote of the level number and the result after it. A win in
    // level 3 contains "3",0, and is counted, while a manual restart, reported with result 2, is
    // not.
    int n = 0;
    for (const engine::StoredReport& r : reports()) n += r.kind == "level_finished" && r.args.find("\",0,") != std::string::npos;
    return n;
  }
};

TEST_F(OutcomeTest, TheWinPanelShowsTheRobberOfTheLevelThePreviewShowed) {
  InLevel(3);
  // EnemyUI counts from zero, so level 3 is entry 2.
  EXPECT_EQ(win().Image->sprite, main().EnemyUI[2].Enemy);
  EXPECT_EQ(win().Image->sprite, "robber_03");
  // Goes straight from level to level, without the hub between, so the sprite has to be replaced
  // by the level start itself.
  main().LevelLoader->LoadLevel(4);
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Level4"; }, 20));
  Frames(2);
  EXPECT_EQ(win().Image->sprite, "robber_04") << "each level its own";
}

TEST_F(OutcomeTest, TheWinPanelPaysTheLevelsMoneyWithTheBoosterAndOffersToTripleIt) {
  InLevel(3);
  // The money has to be set before Show, which works out and pays the sum at once: 120 plus 15
  // percent is 138, and three times that is 414.
  main().EnemyUI[2].Money = 120;
  record().BoostersValue.Set(static_cast<int>(Boosters::MoneyBoost), 15);
  win().Show();
  EXPECT_EQ(Text(win().levelComplText), "LEVEL 3 COMPLETED");
  EXPECT_EQ(Text(win().coinsText), "138 $");
  EXPECT_EQ(Text(win().X2CoinsText), "414 $");
  EXPECT_EQ(record().Money.Value(), 138);
  EXPECT_TRUE(win().X2Panel->activeSelf());
  EXPECT_FALSE(win().noThanks->activeSelf()) << "the decline shows after 1.5 s of real time";
  // With game time stopped only real time can bring the decline up. 61 frames of 0.025 s are 1.525
  // s, just past the 1.5 s wait.
  engine::Time::timeScale = 0;
  Frames(61);
  EXPECT_TRUE(win().noThanks->activeSelf());
  engine::Time::timeScale = 1;

  // The reward tops the pay up to the tripled sum instead of adding it on top: 138 is already in
  // the record, so 276 more makes 414.
  win().RewardClick();
  Frames(2);
  EXPECT_EQ(record().Money.Value(), 414);
  EXPECT_EQ(Text(win().coinsText), "414 $");
  EXPECT_TRUE(win().nextLevel->activeSelf());
  win().RewardClick();  // paid already: no second request
  // Called directly, past the button, so a second payment must be refused here as well and not
  // only in RewardClick.
  win().GiveReward();
  Frames(2);
  EXPECT_EQ(record().Money.Value(), 414);
}

// Faded out with the news strip when the robber is beaten, the restart button took a press
// where it had been: the level began again with its money kept and the level not advanced.
TEST_F(OutcomeTest, TheRestartButtonFadedOutOnAWinTakesNoPressUntilTheNextLevel) {
  InLevel(3);
  auto pressRestart = [&] {
    const glm::vec2 at = main().RestartBtn->GetComponent<engine::RectTransform>()->ScreenRect().center();
    // Loading a level logs the same words, so the log is emptied first and a match can only come
    // from this press.
    logs.Clear();
    host->pointer().Press(at);
    host->pointer().Release(at);
    Frames(3);
    return logs.Contains("Loaded race");
  };
  Car::Robber->TakeDamage(1e6f);
  // The panel comes some seconds after the fatal damage, hence the allowance of 400 frames, 10 s
  // at 40 frames a second.
  ASSERT_TRUE(FramesUntil([&] { return win().IsActive; }, 40 * 10));
  // Read once the panel has paid, so the comparison below shows whether the press changed the
  // money.
  const int money = record().Money.Value();
  EXPECT_FALSE(pressRestart()) << "hidden, not pressable";
  EXPECT_TRUE(win().IsActive);
  EXPECT_EQ(record().Money.Value(), money);
  main().LevelLoader->LoadLevel(4);
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Level4"; }, 20));
  Frames(2);
  EXPECT_TRUE(pressRestart()) << "shown again in the next level, it restarts it";
}

// The buttons took no press from the catch to the win panel but kept their pressable look.
TEST_F(OutcomeTest, FromTheCatchToTheWinPanelTheActionBarLooksInactiveAndTakesNoPress) {
  InLevel(3);
  Frames(40);  // the energy meter has given the bar its look
  auto looksActive = [&](int i) { return main().Btns[i]->color == main().startBtnBackColor; };
  ASSERT_TRUE(looksActive(0));
  // A copy, not a reference, so that the comparison at the end can reveal a change made in
  // between.
  const std::array<bool, 4> states = main().IsBtnActive;
  Car::Robber->TakeDamage(1e6f);
  int frames = 0;
  // Steps one frame at a time, because a single frame with the active look between the catch and
  // the panel is already a failure.
  for (; !win().IsActive && frames < 40 * 10; ++frames) {
    Frames(1);
    for (int i = 0; i < 4; ++i) {
      ASSERT_FALSE(looksActive(i)) << "button " << i << " after " << frames << " frames";
      ASSERT_EQ(main().btnsFirstChild[i]->color.a, 0.5f);
    }
    // About one second in, the click handler is called directly instead of through the pointer.
    // The refusal must therefore lie in the handler, and an unchanged count shows that no police
    // car was bought.
    if (frames == 40) {
      const int cops = Car::CopsCount;
      main().Buttons->ButtonClick(0);
      EXPECT_EQ(Car::CopsCount, cops);
    }
  }
  EXPECT_TRUE(win().IsActive);
  EXPECT_GT(frames, 40 * 7) << "the drivers step out first";
  EXPECT_EQ(main().IsBtnActive, states) << "only the look changed";
}

TEST_F(OutcomeTest, TheBonusIsCutOffAndLevelOneMakesNoOffer) {
  InLevel(1);
  // 15 percent of 101 is 15.15, of which 15 is paid, giving 116.
  main().EnemyUI[0].Money = 101;
  record().BoostersValue.Set(static_cast<int>(Boosters::MoneyBoost), 15);
  win().Show();
  EXPECT_EQ(Text(win().coinsText), "116 $");
  EXPECT_FALSE(win().X2Panel->activeSelf());
  // With no offer to answer, the way on is open as soon as Show returns; no frame passes before
  // this check.
  EXPECT_TRUE(win().nextLevel->activeSelf());
}

TEST_F(OutcomeTest, TheWinPanelPaysAndReportsOnceALevelHoweverOftenItIsShown) {
  InLevel(3);
  main().EnemyUI[2].Money = 120;
  win().Show();
  // The second Show in the same chase must neither pay nor report. Only a new load of the level,
  // below, makes both possible again.
  win().Show();
  EXPECT_EQ(record().Money.Value(), 120);
  EXPECT_EQ(WinsReported(), 1);
  // The next chase of the level pays again.
  main().LevelLoader->LoadLevel(3);
  Frames(3);
  // Set again so that the second payment is 120 whatever the load leaves in the entry: 120 + 120 =
  // 240.
  main().EnemyUI[2].Money = 120;
  win().Show();
  EXPECT_EQ(record().Money.Value(), 240);
  EXPECT_EQ(WinsReported(), 2);
}

TEST_F(OutcomeTest, TheContinueCountdownRunsInRealTimeAndEndsInTheLosePanel) {
  InLevel(2);
  main().ContinueUI->Show();
  EXPECT_EQ(engine::Time::timeScale, 0);
  EXPECT_FALSE(main().Buttons->object().activeSelf());
  // One step of the countdown a frame at most, in real time while the chase is frozen.
  Frames(40);
  // 40 frames are one second, which takes the five seconds down to about 4. The bounds leave room
  // for a few frames either way.
  EXPECT_LT(main().ContinueUI->timer, 4.3f);
  EXPECT_GT(main().ContinueUI->timer, 3.9f);
  EXPECT_FALSE(main().ContinueUI->noThanksText->object().activeSelf());
  Frames(20);
  EXPECT_TRUE(main().ContinueUI->noThanksText->object().activeSelf()) << "below 4 s left";
  // About 3.5 s are left here, and 300 frames are 7.5 s, so the countdown has to close the panel
  // without a press.
  ASSERT_TRUE(FramesUntil([&] { return !main().ContinueUI->IsActive; }, 300));
  EXPECT_FALSE(main().ContinueUI->IsActive);
  EXPECT_TRUE(main().LoseUI->IsActive);
  EXPECT_TRUE(GameScript::Instance()->GameCamera->Lose);
  EXPECT_EQ(engine::Time::timeScale, 1);
}

// Real seconds from the panel's showing: the countdown takes off the time that passed, so a
// step it waits for is never stretched to whole frames.
class ContinueCountdown : public OutcomeTest, public ::testing::WithParamInterface<int> {};

TEST_P(ContinueCountdown, LastsFiveSecondsAtAnyFrameRateWithTheDeclineAfterOne) {
  InLevel(2);
  // The parameter is a frame rate: 30 gives steps of 0.0333 s and 60 gives steps of 0.0167 s.
  const float frame = 1.0f / static_cast<float>(GetParam());
  offer().Show();
  // Measured in unscaled time, since the panel holds timeScale at 0 and game time would stand
  // still.
  const double shown = engine::Time::unscaledTime;
  std::optional<double> declineAfter;
  // The limit of 12 s turns a countdown that never ends into a failed check instead of an endless
  // loop.
  while (offer().IsActive && engine::Time::unscaledTime - shown < 12) {
    host->Frame(frame);
    if (!declineAfter && DeclineShown()) declineAfter = engine::Time::unscaledTime - shown;
  }
  const double closedAfter = engine::Time::unscaledTime - shown;
  ASSERT_TRUE(declineAfter);
  // The decline is due when the timer falls from 5 to below 4. The tolerance of 0.1 s is three
  // frames at the slowest rate.
  EXPECT_NEAR(*declineAfter, 1.0, 0.1);
  EXPECT_NEAR(closedAfter, 5.0, 0.1);
  EXPECT_TRUE(main().LoseUI->IsActive);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ContinueCountdown, ::testing::Values(30, 40, 60));

// Continue pressed in the first second, before the decline shows, when the publisher has no
// advertisement to show: the offer must still be declinable and still end by itself.
TEST_F(OutcomeTest, WithNoAdvertisementToShowContinueShowsTheDeclineAtOnceAndTheCountdownGoesOn) {
  WithAds(engine::AdMode::Never);
  InLevel(2);
  offer().Show();
  // Only 0.125 s has passed, far from the one second after which the decline appears by itself, so
  // its showing below is due to Continue.
  Frames(5);
  ASSERT_FALSE(DeclineShown());
  offer().Continue();
  EXPECT_TRUE(DeclineShown());
  const float left = offer().timer;
  Frames(10);
  EXPECT_LT(offer().timer, left) << "the countdown goes on";
  ASSERT_TRUE(FramesUntil([&] { return !offer().IsActive; }, 40 * 6));
  EXPECT_TRUE(main().LoseUI->IsActive);
  // The failed request must not grant the police cars that a watched advertisement brings.
  EXPECT_EQ(Car::CopsCount, 0);
}

// An advertisement shown halts the countdown; skipped, it leaves the offer as a refused one.
TEST_F(OutcomeTest, ASkippedAdvertisementLetsTheCountdownGoOnWithTheDeclineShown) {
  WithAds(engine::AdMode::Ready);
  InLevel(2);
  offer().Show();
  Frames(5);
  offer().Continue();
  Frames(2);
  ASSERT_TRUE(host->publisher().IsShowing());
  const float halted = offer().timer;
  // A running timer would drop from about 4.8 to 3.8 in this second and pass the 4 s mark, so both
  // the value and the hidden decline prove the halt.
  Frames(40);
  EXPECT_EQ(offer().timer, halted) << "halted while the advertisement shows";
  EXPECT_FALSE(DeclineShown());
  host->publisher().Close();  // skipped during its countdown: no reward
  Frames(2);
  ASSERT_FALSE(host->publisher().IsShowing());
  EXPECT_TRUE(offer().IsActive);
  EXPECT_TRUE(DeclineShown());
  EXPECT_LT(offer().timer, halted);
  ASSERT_TRUE(FramesUntil([&] { return !offer().IsActive; }, 40 * 6));
  EXPECT_TRUE(main().LoseUI->IsActive);
}

TEST_F(OutcomeTest, ContinuingForAnAdvertisementBringsThreePoliceCars) {
  InLevel(2);
  main().ContinueUI->Show();
  Frames(10);
  main().ContinueUI->Continue();
  // The reward needs a few frames to arrive. It closes the offer, brings the cars and lets the
  // frozen chase run again.
  Frames(3);
  EXPECT_FALSE(main().ContinueUI->IsActive);
  EXPECT_EQ(Car::CopsCount, 3);
  EXPECT_TRUE(main().Buttons->object().activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 1);
}

// A mine that goes off under the robber behind the lose panel takes no win.
TEST_F(OutcomeTest, OnceTheLosePanelShowsTheChaseIsOverAndNothingWinsIt) {
  InLevel(2);
  // One police car on the road lets the test check that the police stop too, and gives it a car to
  // remove at the end.
  main().Buttons->SpawnCop(0, main().Buttons->GetSpawnPos());
  Frames(2);
  main().ContinueUI->Show();
  main().ContinueUI->NoThanks();
  RobberCar& robber = *Car::Robber;
  PoliceCar& cop = *Car::Cops[0];
  EXPECT_FALSE(robber.carController->controls.controlEnabled);
  EXPECT_EQ(robber.carController->controls.brake, 1);
  EXPECT_FALSE(cop.aiDriver->enabled());
  EXPECT_EQ(cop.carController->controls.brake, 1);
  const int money = record().Money.Value();
  const float health = robber.Health;
  robber.TakeDamage(1e6f);
  // 12 s is longer than the 10 s the other tests allow from the fatal damage to the win panel, so
  // a win merely on its way would show up.
  Frames(40 * 12);
  EXPECT_EQ(robber.Health, health);
  EXPECT_LT(glm::length(robber.rb->velocity()), 0.5f) << "it stopped where it was";
  EXPECT_FALSE(win().IsActive);
  EXPECT_EQ(record().Money.Value(), money);
  EXPECT_EQ(WinsReported(), 0);
  // This was the only police car. With none left the robber is free, yet no lose timer may start
  // once the chase is lost.
  cop.RemoveCop();
  EXPECT_FALSE(main().LoseTimer->isGoing) << "no second lose timer behind the lose panel";
  EXPECT_TRUE(main().LoseUI->IsActive);
}

TEST_F(OutcomeTest, TheLoseTimerRunningOutWithTheRobberFreeOffersToContinue) {
  InLevel(2);
  record().TimerLoseTutorDone.SetValue(1);
  main().LoseTimer->StartTimer();
  ASSERT_TRUE(FramesUntil([&] { return main().ContinueUI->IsActive; }, 40 * 30));
  // The value ends at exactly 0, not at a negative remainder of the last frame.
  EXPECT_EQ(main().LoseTimer->value, 0);
}

// A level to lose in, and whether leaving it for the hub must show an interstitial.
struct HubCase {
  int level;
  bool interstitial;
};

class LoseToHub : public OutcomeTest, public ::testing::WithParamInterface<HubCase> {};

TEST_P(LoseToHub, DecliningGoesBackToTheHubWithTheSameLevelAndAnInterstitialFromLevelThree) {
  InLevel(GetParam().level);
  main().LoseUI->Show();
  // Emptied after Show so that only an advertisement shown on the way to the hub counts.
  logs.Clear();
  main().LoseUI->ToHub();
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Hab"; }, 20));
  // A loss leaves the counter alone, so the hub offers the same level again.
  EXPECT_EQ(record().Level.Value(), GetParam().level);
  EXPECT_EQ(logs.Contains("interstitial advertisement shown"), GetParam().interstitial);
  EXPECT_FALSE(main().LoseUI->IsActive) << "the hub hides it";
}

// Levels 2 and 3 lie on either side of the limit from which the interstitial is shown.
INSTANTIATE_TEST_SUITE_P(Levels, LoseToHub, ::testing::Values(HubCase{1, false}, HubCase{2, false}, HubCase{3, true}));

}  // namespace
}  // namespace pursuit
