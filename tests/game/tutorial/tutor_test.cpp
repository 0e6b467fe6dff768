/*
 * Plays the tutorial in the whole game and checks what each step freezes, enables, points at and
 * records. A test runs frames until the time scale drops to 0, presses what the step asks for and
 * runs on to the next stop, so the steps have to be taken in order. The main script, the saved
 * record, the static time scale and the car count carry the state between the actions. Some tests
 * call the button handler directly; those on the open aim and on the logged points press through
 * the pointer, so whatever lies over a button counts there too.
 */
#include "game/tutorial/tutor.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actions/block_timer.h"
#include "game/actions/buttons.h"
#include "game/actions/sniper.h"
#include "game/core/fade.h"
#include "game/core/game_script.h"
#include "game/core/level_loader.h"
#include "game/core/lose_timer.h"
#include "game/core/main_script.h"
#include "game/economy/energy_bar.h"
#include "game/shell/action_slot.h"
#include "game/shell/level_units.h"
#include "game/util/haptics.h"
#include "game/vehicles/police_car.h"
#include "game/view/input_controller.h"
#include "tests/support/game_fixture.h"
#include "tests/support/reference_canvas.h"

namespace pursuit::testing {
namespace {

// The helpers look the main script up on each call instead of keeping a pointer, so they go on
// working after a test has replaced the host.
class TutorTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Haptics::Reset();
  }
  MainScript& main() { return *MainScript::Instance(); }
  Tutor& tutor() { return *main().Tutor; }
  glm::vec2 hand() { return main().tutorHand->anchoredPosition; }
  // A fresh player: the first level opens on its own.
  void FirstLevel() {
    Start();
    ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Level1"; }, 20));
  }
  // The hand bobs up to 50 units above the point it was sent to.
  void ExpectHandAt(glm::vec2 at) {
    EXPECT_EQ(hand().x, at.x);
    EXPECT_GE(hand().y, at.y);
    EXPECT_LE(hand().y, at.y + 50);
  }
  // Goes straight to the click handler, past the pointer, so it also reaches a button that
  // something on the screen covers.
  void Press(int button) { main().Buttons->ButtonClick(button); }
  // A second is 40 frames here, so this waits up to 5 s. A freeze that is still on meets the
  // condition as well, so the previous step must have let time go first. A failed assertion leaves
  // only this helper, not the test.
  void UntilFrozen() { ASSERT_TRUE(FramesUntil([] { return engine::Time::timeScale == 0; }, 40 * 5)); }
};

TEST_F(TutorTest, TheFirstLevelRunsTwoSecondsThenWaitsOnThePoliceButtonWithTheHandBobbing) {
  FirstLevel();
  EXPECT_TRUE(main().UnlimitedEnergy);
  // Stops a quarter of a second short of the two seconds, to show that nothing freezes or points
  // early.
  Frames(70);  // 1.75 s
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(hand(), Tutor::HiddenHand);
  ASSERT_TRUE(main().FadeOnLoad);
  EXPECT_FALSE(main().FadeOnLoad->IsActive) << "the load cover has cleared: the first stop is on a fully lit screen";
  UntilFrozen();
  EXPECT_TRUE(main().IsBtnActive[0]);
  EXPECT_FALSE(main().IsBtnActive[1] || main().IsBtnActive[2]);
  EXPECT_TRUE(main().tutorFade->activeSelf());
  ASSERT_TRUE(main().FadeOnLoad);
  EXPECT_FALSE(main().FadeOnLoad->IsActive) << "the overlay takes over from the load cover, or the frozen step stays half black";
  ExpectHandAt(Tutor::PoliceHand);
  // 1.25 s of real time with the time scale at 0. The height expected next is one moment of the
  // bobbing, so it depends on this exact number of frames.
  Frames(50);
  EXPECT_NEAR(hand().y, 525, 1) << "bobbing in real time while frozen";
  EXPECT_EQ(hand().x, 160);

  Press(ActionSlot::Shooting);
  Press(ActionSlot::Roadblock);
  EXPECT_EQ(tutor().step, 0) << "buttons not asked for do nothing";
  EXPECT_EQ(Car::CopsCount, 0);
  // Taken just before the press, because the car must cost nothing; the test of the finished
  // tutorial makes the same comparison and expects a drop.
  const float energy = main().EnergyBar->Energy;
  Press(ActionSlot::PoliceCar);
  Frames(2);
  EXPECT_EQ(tutor().step, 1);
  EXPECT_EQ(main().EnergyBar->Energy, energy) << "free while the tutorial runs";
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(hand(), Tutor::HiddenHand);
  UntilFrozen();
  ExpectHandAt(Tutor::ShootHand);
  EXPECT_TRUE(main().IsBtnActive[1]);
}

// The tank's advertisement would bring a police car that ends a step without its lesson, and
// with none to show it greyed the police button for good. It waits for the end of the tutorial.
class TutorTank : public TutorTest, public ::testing::WithParamInterface<engine::AdMode> {};

TEST_P(TutorTank, TheTankCannotBePressedWhileAStepRunsAndTheStepsGoOn) {
  // Comes before the first level, since that helper is what starts the game.
  WithAds(GetParam());
  FirstLevel();
  Frames(2);
  EXPECT_FALSE(main().IsBtnActive[ActionSlot::Tank]) << "before the first step";
  UntilFrozen();
  // The step number serves as two other values: the slot of the button asked for (0 police, 1
  // shooting) and the number of police cars out, none in step 0 and one in step 1.
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    EXPECT_FALSE(main().IsBtnActive[ActionSlot::Tank]);
    // Drops earlier lines, so that a request found below can only come from this press.
    logs.Clear();
    Press(ActionSlot::Tank);
    Frames(3);
    EXPECT_FALSE(logs.Contains("rewarded advertisement for panzer") || logs.Contains("ready for panzer")) << "no request";
    EXPECT_EQ(tutor().step, step);
    EXPECT_EQ(Car::CopsCount, step);
    EXPECT_EQ(engine::Time::timeScale, 0) << "the step still waits";
    EXPECT_TRUE(main().IsBtnActive[step]) << "the button asked for";
    if (step == 0) {
      Press(ActionSlot::PoliceCar);
    } else {
      Press(ActionSlot::Shooting);
      // The shooting button only opens the aim; the step ends with the shot, so the sniper is
      // fired after a frame.
      Frames(1);
      main().Units()->Sniper->Shoot();
    }
    Frames(2);
    EXPECT_EQ(tutor().step, step + 1);
    EXPECT_FALSE(main().IsBtnActive[ActionSlot::Tank]) << "not given back with the others";
    // Also run after the last round, which shows that the tutorial still reaches its third stop
    // after two presses on the tank.
    UntilFrozen();
  }
}

// Runs the test in both ad modes, as the tank must stay out of reach whether or not an
// advertisement could be shown. The mode's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(Ads, TutorTank, ::testing::Values(engine::AdMode::Instant, engine::AdMode::Never),
                         [](const auto& p) { return std::string(engine::Name(p.param)); });

TEST_F(TutorTest, FinishingGivesTheRealEnergyBackAndEveryButton) {
  FirstLevel();
  UntilFrozen();
  Press(ActionSlot::PoliceCar);
  UntilFrozen();
  Press(ActionSlot::Shooting);
  Frames(1);
  EXPECT_EQ(tutor().step, 1) << "the aim is open: the shot completes this step";
  ASSERT_TRUE(main().Units() && main().Units()->Sniper);
  main().Units()->Sniper->Shoot();
  EXPECT_EQ(tutor().step, 2);
  UntilFrozen();
  ExpectHandAt(Tutor::BlockHand);
  // Unlike the first two buttons, this one leaves time frozen: the step counter moves on at once,
  // while the roadblock window takes over the stop.
  Press(ActionSlot::Roadblock);
  EXPECT_EQ(tutor().step, 3) << "the press itself";
  EXPECT_EQ(engine::Time::timeScale, 0) << "the window freezes the chase in the tutorial";
  ASSERT_TRUE(main().BlockWindow());
  const auto* countdown = main().BlockWindow()->GetComponent<engine::Text>();
  ASSERT_TRUE(countdown);
  EXPECT_EQ(countdown->text, engine::FormatTwoTwo(main().BlockWindow()->timer))
      << "the frozen window shows its full time, not a run-out 00.00";
  // 1.5 s of real time, in which the hand moves from the button to the street although the chase
  // stands still.
  Frames(60);
  // Over the street, where a tap places a roadblock (the content tests tap there).
  EXPECT_NE(hand(), Tutor::HiddenHand);
  EXPECT_GT(hand().y, Tutor::BlockHand.y);
  ASSERT_TRUE(main().BlockWindow());
  // Closing the window is what ends the last step, so the timer's end is called directly instead
  // of placing the roadblocks.
  main().BlockWindow()->TimerOut();  // the window closing after the last roadblock
  Frames(2);
  EXPECT_EQ(tutor().step, 4);
  EXPECT_EQ(record().TutorDone.Value(), 1);
  EXPECT_FALSE(main().UnlimitedEnergy);
  EXPECT_EQ(main().IsBtnActive, (std::array<bool, 4>{true, true, true, true}));
  EXPECT_FALSE(main().tutorFade->activeSelf());
  const float before = main().EnergyBar->Energy;
  // The same press that was free during the steps now has to lower the energy.
  Press(ActionSlot::PoliceCar);
  Frames(1);
  EXPECT_LT(main().EnergyBar->Energy, before) << "police cars cost energy again";
}

TEST_F(TutorTest, AQuitMidwayStartsAgainFromTheFirstStep) {
  // The process id keeps test processes running side by side out of each other's saves; the
  // directory is cleared first in case an earlier process with the same id left one.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pursuit_tutor_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  GameOptions options = Options();
  options.dataDir = dir;
  // The old host is destroyed before the static car registry and clock are cleared, and only then
  // is the next one built. The options are shared, so both hosts use the same data directory, as
  // two launches of one installation would.
  auto relaunch = [&] {
    host.reset();
    Car::ResetRegistry();
    engine::Time::Reset();
    host = std::make_unique<GameHost>(options);
  };
  // Replaces the fixture's host with one that uses the directory above, before anything is played.
  relaunch();
  FirstLevel();
  UntilFrozen();
  Press(ActionSlot::PoliceCar);
  Frames(2);
  ASSERT_EQ(tutor().step, 1);
  host->Quit();
  relaunch();
  FirstLevel();
  // The quit came after step 0 was done, but progress inside the tutorial is not kept: only
  // finishing sets the record.
  EXPECT_EQ(record().TutorDone.Value(), 0);
  EXPECT_EQ(tutor().step, 0);
  UntilFrozen();
  ExpectHandAt(Tutor::PoliceHand);
  // The host goes before its directory, so it cannot touch the files after they are removed.
  host.reset();
  std::filesystem::remove_all(dir);
}

TEST_F(TutorTest, WithTheTutorialDoneNothingStartsAndNextStepDoesNothing) {
  record().TutorDone.SetValue(1);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Hab"; }, 20));
  main().LevelLoader->LoadLevel(1);
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Level1"; }, 20));
  // 4 s, twice the wait before the first stop, so a tutorial that started by mistake would have
  // frozen the chase by now.
  Frames(40 * 4);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(main().UnlimitedEnergy);
  tutor().NextStep();
  EXPECT_EQ(tutor().step, 0);
  EXPECT_EQ(hand(), Tutor::HiddenHand);
}

TEST_F(TutorTest, TheLoseTimerLessonTopsUpBelowHundredOnlyAndRunsOnce) {
  record().TutorDone.SetValue(1);
  record().Level.SetValue(2);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Hab"; }, 20));
  main().LevelLoader->LoadLevel(2);
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Level2"; }, 20));
  Frames(2);
  // The two sides of the limit: 99 is raised to 150, while exactly 100 is left alone.
  for (auto [energy, expected] : {std::pair{99.0f, 150.0f}, std::pair{100.0f, 100.0f}}) {
    main().EnergyBar->Energy = energy;
    // Put back by hand so the lesson can start a second time. That works because the record is
    // only marked done by the press on the police button, after the loop.
    tutor().timerLoseStep = 0;
    main().LoseTimer->StartTimer();
    EXPECT_EQ(main().EnergyBar->Energy, expected) << energy;
    EXPECT_EQ(tutor().timerLoseStep, 1);
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(main().LoseTimer->timerTutorText->activeSelf());
    ExpectHandAt(Tutor::PoliceHand);
  }
  Press(ActionSlot::PoliceCar);
  Frames(1);
  EXPECT_EQ(tutor().timerLoseStep, 0);
  EXPECT_EQ(record().TimerLoseTutorDone.Value(), 1);
  EXPECT_EQ(engine::Time::timeScale, 1);
  // The timer is stopped and started anew, so it is the saved record, not a timer already going,
  // that keeps the lesson away.
  main().LoseTimer->StopTimer();
  main().LoseTimer->StartTimer();
  EXPECT_EQ(tutor().timerLoseStep, 0) << "never again";
  EXPECT_EQ(engine::Time::timeScale, 1);
}

// The lose-timer lesson freezes the chase and points at the police button. Over an open aim
// its hand pointed at a button the aim's fire control covers, and the frozen chase held the
// reticle still; and an aim opened over the lesson could take the police button away for good
// (a rocket fired into the frozen chase gives the buttons back only when it explodes).
class LoseLessonTest : public TutorTest {
 protected:
  // Level 2 with the lesson still due and one police car on the road.
  void InLevelWithACop(int shooting) {
    // The record is filled in before the start: the finished tutorial leads to the hub, from where
    // level 2 is loaded, and the shooting slot is given the weapon the test wants, 0 for the
    // sniper and 1 for the rocket.
    record().TutorDone.SetValue(1);
    record().Level.SetValue(2);
    record().ActiveActions.Set(ActionSlot::Shooting, shooting);
    Start();
    ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Hab"; }, 20));
    main().LevelLoader->LoadLevel(2);
    ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Level2"; }, 20));
    Frames(2);
    Tap(ButtonAt(ActionSlot::PoliceCar));
    ASSERT_EQ(Car::CopsCount, 1);
  }
  void LastCopGone() {
    // The damage is far beyond what a car is expected to stand. Losing the only police car is what
    // sets the lose timer going, and with it the lesson.
    ASSERT_NE(Car::Cops[0], nullptr);
    Car::Cops[0]->TakeDamage(1e6f);
    Frames(2);
    ASSERT_EQ(Car::CopsCount, 0);
    ASSERT_TRUE(main().LoseTimer->isGoing);
  }
  bool AimOpen() { return main().Units()->Sniper->object().activeSelf(); }
  glm::vec2 ButtonAt(int i) { return main().Btns[i]->GetComponent<engine::RectTransform>()->ScreenRect().center(); }
  glm::vec2 Centre() { return host->pointer().screenSize * 0.5f; }
  // Press and release fall between two frames, as a quick click; the two frames after them let the
  // game act on it.
  void Tap(glm::vec2 at) {
    host->pointer().Press(at);
    host->pointer().Release(at);
    Frames(2);
  }
  void ExpectLessonDone() {
    EXPECT_EQ(tutor().timerLoseStep, 0);
    EXPECT_EQ(record().TimerLoseTutorDone.Value(), 1);
    EXPECT_EQ(engine::Time::timeScale, 1);
    // The earlier car was destroyed, so the one counted here is the car this press sent out.
    EXPECT_EQ(Car::CopsCount, 1);
  }
};

TEST_F(LoseLessonTest, StartedWhileAimingItWaitsForTheShotAndThenThePoliceButtonEndsIt) {
  InLevelWithACop(0);  // the sniper
  Tap(ButtonAt(ActionSlot::Shooting));
  ASSERT_TRUE(AimOpen());
  LastCopGone();
  EXPECT_EQ(tutor().timerLoseStep, 0) << "not over the open aim";
  EXPECT_EQ(engine::Time::timeScale, 1) << "the reticle sweeps on";
  Tap(Centre());  // the aim's fire control covers the screen
  // Allows up to a second for the shot to finish and the aim to close, since the lesson starts
  // only after that.
  ASSERT_TRUE(FramesUntil([&] { return tutor().timerLoseStep == 1; }, 40));
  EXPECT_FALSE(AimOpen());
  EXPECT_EQ(engine::Time::timeScale, 0);
  ExpectHandAt(Tutor::PoliceHand);
  Tap(ButtonAt(ActionSlot::PoliceCar));
  ExpectLessonDone();
}

TEST_F(LoseLessonTest, WhileItShowsOnlyThePoliceButtonActs) {
  InLevelWithACop(1);  // the rocket
  LastCopGone();
  ASSERT_EQ(tutor().timerLoseStep, 1);
  ASSERT_EQ(engine::Time::timeScale, 0);
  // Both this tap and the one in the middle of the screen must do nothing, or an aim opened over
  // the lesson could take the police button away.
  Tap(ButtonAt(ActionSlot::Shooting));
  EXPECT_FALSE(AimOpen());
  Tap(Centre());
  Tap(ButtonAt(ActionSlot::PoliceCar));
  ExpectLessonDone();
}

// What the log tells one who drives the window: each time the hand points, the point to press
// follows the hand's anchor, and a press there through the pointer takes the lesson on.
class TutorPressAt : public TutorTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  static constexpr std::string_view kPress = "tutorial: press at ";
  size_t PressLines() const {
    size_t n = 0;
    // A match adds 1. The whole log is counted from the start, so a test using these numbers must
    // not clear it.
    for (const std::string& line : logs.Lines()) n += line.starts_with(kPress);
    return n;
  }
  // Waits for the next press line and presses where it says, as many times as asked.
  void PressWhereTheLogSays(size_t line, int times = 1) {
    // Waits for exactly this count: a hand that points twice for one step would push the later
    // numbers off and be noticed.
    ASSERT_TRUE(FramesUntil([&] { return PressLines() == line; }, 40 * 5)) << "press line " << line;
    const std::vector<std::string>& lines = logs.Lines();
    // Searches from the newest line back, so the element after the match is the line logged just
    // before it. The count waited for is at least 1, so there is a match.
    const auto press = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return l.starts_with(kPress); });
    ASSERT_NE(press + 1, lines.rend());
    EXPECT_TRUE(press[1].starts_with("tutorial: the hand points at ")) << "right after the hand's line: " << press[1];
    const std::optional<glm::vec2> at = LastLoggedPoint(lines, kPress);
    ASSERT_TRUE(at);
    // The log speaks in the units of the reference canvas, the pointer in pixels. The point is
    // worked out before any frame runs, because new log lines could invalidate the iterator.
    const glm::vec2 pixel = ReferenceToScreen(*at, GetParam());
    for (int i = 0; i < times; ++i) {
      host->pointer().Press(pixel);
      host->pointer().Release(pixel);
      Frames(2);
    }
  }
};

TEST_P(TutorPressAt, EveryStepGoesOnFromAPressWhereTheLogSays) {
  // Set before the game starts, so the interface is laid out for this screen from the first frame.
  host->pointer().screenSize = GetParam();
  FirstLevel();
  PressWhereTheLogSays(1);
  EXPECT_EQ(tutor().step, 1) << "the police button";
  EXPECT_EQ(Car::CopsCount, 1);
  PressWhereTheLogSays(2);
  ASSERT_TRUE(main().Units() && main().Units()->Sniper) << "the shooting button opens the aim";
  // The shot is fired directly, as the log gives no press point for it; the next line counted is
  // the one for the roadblock button.
  main().Units()->Sniper->Shoot();
  EXPECT_EQ(tutor().step, 2);
  PressWhereTheLogSays(3);
  EXPECT_EQ(tutor().step, 3) << "the roadblock button";
  ASSERT_TRUE(main().BlockWindow());
  // The street: every roadblock of the window on the one spot asked for.
  PressWhereTheLogSays(4, main().BlockWindow()->startBlockCount);
  EXPECT_EQ(tutor().step, 4) << "the window closes after its last roadblock";
  EXPECT_EQ(record().TutorDone.Value(), 1);
}

std::string ScreenName(const ::testing::TestParamInfo<glm::ivec2>& p) {
  return std::to_string(p.param.x) + "x" + std::to_string(p.param.y);
}

// One upright and one wide screen, so a conversion from canvas units to pixels that suits only one
// shape fails on the other.
INSTANTIATE_TEST_SUITE_P(Screens, TutorPressAt, ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1280, 720)),
                         ScreenName);

}  // namespace
}  // namespace pursuit::testing
