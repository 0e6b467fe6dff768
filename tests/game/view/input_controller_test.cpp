/*
 * Plays pointer presses to an InputController at a fixed frame length and checks which gesture
 * signals it raises and in what order. The listeners append a word to one shared `events` list, so
 * a test can compare a whole sequence; the hold signal is only counted. Durations are given in
 * frames, 40 to the second, so no test depends on the real clock. Engine time is global state and
 * is reset around each test.
 */
#include "game/view/input_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/pointer.h"
#include "engine/ui/rect_transform.h"

namespace pursuit {
namespace {

constexpr float kDt = 1 / 40.f;

class InputControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    input = &engine.CreateObject("Input").AddComponent<InputController>();
    // The order of these subscriptions matters: a test cancels the tap listener as subs[1].
    subs.push_back(input->OnTouch.Add([this] { events.push_back("touch"); }));
    subs.push_back(input->OnTap.Add([this] { events.push_back("tap"); }));
    subs.push_back(input->OnHoldStart.Add([this](glm::vec3 p) {
      events.push_back("holdstart");
      holdAt = p;
    }));
    subs.push_back(input->OnHold.Add([this] { ++holds; }));
    subs.push_back(input->OnHoldEnd.Add([this] { events.push_back("holdend"); }));
    subs.push_back(input->OnSwipe.Add([this] { events.push_back("swipe"); }));
    subs.push_back(input->OnUserDelay.Add([this](bool idle) { events.push_back(idle ? "idle" : "back"); }));
    input->swipeMinDistance = 100;
    engine.Frame(kDt);  // started
  }
  // One test leaves the time scale at 0, which would otherwise carry over into whatever runs next.
  void TearDown() override { engine::Time::Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Pressed at `at` for `frames` frames, released at `to`.
  void Press(glm::vec2 at, int frames, glm::vec2 to) {
    pointer.Press(at);
    Frames(frames);
    pointer.Release(to);
    // Gives the controller a frame after the release before the test reads `events`.
    Frames(1);
  }

  engine::Engine engine;
  engine::Pointer pointer{engine};
  InputController* input = nullptr;
  // Declared after the engine and so destroyed before it, while the controller they listen to
  // still exists.
  std::vector<engine::Subscription> subs;
  std::vector<std::string> events;
  glm::vec3 holdAt{0.0f};
  int holds = 0;
};

TEST_F(InputControllerTest, AShortPressTapsAndALongOneHoldsWithoutATap) {
  Press({100, 200}, 6, {100, 200});  // 0.15 s
  EXPECT_EQ(events, (std::vector<std::string>{"touch", "tap"}));

  events.clear();
  Press({300, 400}, 10, {300, 400});  // 0.25 s
  EXPECT_EQ(events, (std::vector<std::string>{"touch", "holdstart", "holdend"}));
  EXPECT_EQ(holdAt, glm::vec3(300, 400, 0));
  EXPECT_GT(holds, 0);
  EXPECT_FALSE(input->Hold());
}

// Every press starts its hold time from nought. Only a tap clears it otherwise, and a tap
// needs a listener: without one, a short press would leave its time to the next, and two
// short presses would add up to a hold.
TEST_F(InputControllerTest, EveryPressStartsItsHoldTimeAfreshAlsoWithoutATapListener) {
  subs[1].Cancel();  // the tap listener
  Press({100, 200}, 6, {100, 200});  // 0.15 s
  // Added together the presses last 0.25 s, the length that counts as a hold in the test above; a
  // carried-over time would show as a `holdstart` here.
  Press({100, 200}, 4, {100, 200});  // 0.1 s
  EXPECT_EQ(events, (std::vector<std::string>{"touch", "touch"}));
}

TEST_F(InputControllerTest, ASwipeNeedsTheWholeMinimumDistance) {
  input->swipeMinDistance = 100;
  for (auto [to, swipes] : {std::pair{glm::vec2(200, 100), true}, std::pair{glm::vec2(199, 100), false}}) {
    events.clear();
    Press({100, 100}, 12, to);
    // Twelve frames are 0.3 s, long enough for hold signals as well, so only the swipes are
    // counted. A move of exactly 100 qualifies and one of 99 does not.
    EXPECT_EQ(std::count(events.begin(), events.end(), "swipe"), swipes ? 1 : 0) << to.x;
  }
}

TEST_F(InputControllerTest, PressesInARestrictionAreNoGestures) {
  EXPECT_TRUE(input->CheckRestriction({5, 5})) << "no table: every press counts";
  input->Restrictions = std::vector<engine::Rect>{{0, 0, 500, 300}};
  // A short and a long press, so both the tap and the hold are tried; inside the area not even
  // `touch` is raised.
  Press({100, 100}, 4, {100, 100});
  Press({100, 100}, 12, {100, 100});
  EXPECT_TRUE(events.empty());
  Press({600, 100}, 4, {600, 100});
  EXPECT_EQ(events, (std::vector<std::string>{"touch", "tap"}));
}

// A panel restricts where it lies on screen while it shows, and nowhere once hidden.
TEST_F(InputControllerTest, APanelRestrictsWhileItShows) {
  engine::SceneObject& panel = engine.CreateObject("Panel");
  auto& rect = panel.AddComponent<engine::RectTransform>();
  // With anchors and pivot at zero the panel extends from the screen's origin by its size,
  // covering x 0 to 500 and y 0 to 300.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.sizeDelta = {500, 300};
  input->RestrictedAreas = {rect};
  EXPECT_FALSE(input->CheckRestriction({100, 100}));
  EXPECT_TRUE(input->CheckRestriction({600, 100}));
  Press({100, 100}, 12, {100, 100});
  EXPECT_TRUE(events.empty());
  panel.SetActive(false);
  Press({100, 100}, 12, {100, 100});
  EXPECT_EQ(events, (std::vector<std::string>{"touch", "holdstart", "holdend"}));
}

TEST_F(InputControllerTest, TheIdleSignalFiresOnceAfterUserDelayAndClearsOnATap) {
  input->UserDelay = 5;
  Frames(195);  // just under 5 s idle
  EXPECT_TRUE(events.empty());
  // 201 frames make 5.025 s, just past the delay. The next 200 are a further 5 s, in which a
  // repeating signal would fire again.
  Frames(6);
  Frames(200);
  EXPECT_EQ(events, (std::vector<std::string>{"idle"}));
  Press({10, 10}, 1, {10, 10});
  EXPECT_EQ(events, (std::vector<std::string>{"idle", "touch", "tap", "back"}));
}

TEST_F(InputControllerTest, NoIdleSignalAtZeroAndNothingAtAllWhenNotInteractable) {
  Frames(400);
  EXPECT_TRUE(events.empty()) << "UserDelay 0";
  // Without this press the 10 s just spent would count towards the delay set below.
  Press({10, 10}, 1, {10, 10});  // the idle time starts again
  events.clear();
  input->UserDelay = 5;
  input->SetInteractable(false);
  Frames(400);
  Press({10, 10}, 12, {300, 10});
  EXPECT_TRUE(events.empty());
  input->SetInteractable(true);
  // Only 2.5 s, half the delay. Had the 10 s spent switched off been counted, the signal would
  // fire here.
  Frames(100);
  EXPECT_TRUE(events.empty()) << "the idle time did not advance while switched off";
}

TEST_F(InputControllerTest, GesturesRunWhileTheGameIsFrozen) {
  engine::Time::timeScale = 0;
  // The hold is still recognised after 0.25 s, so its time must not be scaled by the time scale.
  Press({300, 400}, 10, {300, 400});
  EXPECT_EQ(events, (std::vector<std::string>{"touch", "holdstart", "holdend"}));
}

}  // namespace
}  // namespace pursuit
