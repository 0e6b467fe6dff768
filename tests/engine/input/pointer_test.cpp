/*
 * Feeds a Pointer by hand, as a window would, and checks what the game then sees through the
 * pointer and through Input. Press, Move and Release only queue; Engine::Frame applies the queue
 * in its input phase, so a test queues events, runs a frame and then looks. The pressed and
 * released flags and the event list last for one frame, while held and position carry over. Events
 * queued in the middle of a frame, odd driver input and Input without a pointer are covered too.
 */
#include "engine/input/pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace engine {
namespace {

constexpr float kDt = 1 / 40.f;
using Type = PointerEvent::Type;

class PointerTest : public ::testing::Test {
 protected:
  Engine engine;
  // Declared after engine, so it is constructed on a live engine and destroyed before it.
  Pointer pointer{engine};
};

TEST_F(PointerTest, PressAndReleaseBeforeOneFrameBothCount) {
  pointer.Press({10, 20});
  pointer.Release({30, 40});
  engine.Frame(kDt);

  EXPECT_TRUE(pointer.pressedThisFrame());
  EXPECT_TRUE(pointer.releasedThisFrame());
  // held() is the state after the whole queue, so a press and release in one frame leave it false
  // although both one-frame flags are set.
  EXPECT_FALSE(pointer.held());
  EXPECT_EQ(pointer.position(), glm::vec2(30, 40));
  ASSERT_EQ(pointer.eventsThisFrame().size(), 2u);
  const PointerEvent& down = pointer.eventsThisFrame()[0];
  const PointerEvent& up = pointer.eventsThisFrame()[1];
  EXPECT_EQ(down.type, Type::Down);
  EXPECT_EQ(down.position, glm::vec2(10, 20));
  EXPECT_EQ(up.type, Type::Up);
  EXPECT_EQ(up.pressPosition, glm::vec2(10, 20));
  // Measured from the position before the event: (30, 40) - (10, 20).
  EXPECT_EQ(up.delta, glm::vec2(20, 20));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_FALSE(Input::GetButton("Fire1"));

  engine.Frame(kDt);
  EXPECT_FALSE(pointer.pressedThisFrame());
  EXPECT_FALSE(pointer.releasedThisFrame());
  EXPECT_TRUE(pointer.eventsThisFrame().empty());
}

TEST_F(PointerTest, HeldAcrossFramesWithMovesFolded) {
  pointer.Press({100, 100});
  engine.Frame(kDt);
  EXPECT_TRUE(pointer.pressedThisFrame());
  EXPECT_TRUE(pointer.held());

  engine.Frame(kDt);
  EXPECT_FALSE(pointer.pressedThisFrame());
  EXPECT_TRUE(pointer.held());
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));

  // Many motions between two frames arrive as one move with the whole delta.
  pointer.Move({110, 100});
  pointer.Move({120, 105});
  pointer.Move({130, 110});
  engine.Frame(kDt);
  ASSERT_EQ(pointer.eventsThisFrame().size(), 1u);
  const PointerEvent& move = pointer.eventsThisFrame()[0];
  EXPECT_EQ(move.type, Type::Move);
  // The steps (10, 0), (10, 5) and (10, 5) add up to (30, 10), counted from the press at (100,
  // 100).
  EXPECT_EQ(move.delta, glm::vec2(30, 10));
  EXPECT_EQ(move.pressPosition, glm::vec2(100, 100));
  EXPECT_EQ(pointer.position(), glm::vec2(130, 110));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(130, 110, 0));
  EXPECT_TRUE(pointer.held());

  pointer.Release({130, 110});
  engine.Frame(kDt);
  EXPECT_TRUE(pointer.releasedThisFrame());
  EXPECT_FALSE(pointer.held());
}

// Records what the game sees of the pointer in Update, and drives it from there like a bot.
struct BotProbe : Component {
  std::vector<bool> seenDown;
  bool pressNow = false;
  void Update() override {
    // Recorded before pressing, so each entry is what this frame's Update was given.
    seenDown.push_back(Input::GetButtonDown("Fire1"));
    if (pressNow) Pointer::Current()->Press({5, 5});
    pressNow = false;
  }
};

TEST_F(PointerTest, EventsWaitForTheInputPhase) {
  pointer.Press({1, 2});
  EXPECT_FALSE(pointer.pressedThisFrame());
  EXPECT_FALSE(pointer.held());
  EXPECT_EQ(pointer.position(), glm::vec2(0, 0));
  engine.Frame(kDt);
  EXPECT_TRUE(pointer.held());
  // The button has to be up before the bot presses; a press while held would count as a move and
  // never show as down.
  pointer.Release({1, 2});
  engine.Frame(kDt);

  // A press queued during Update shows from the next frame on, never in the current one.
  auto& probe = engine.CreateObject("bot").AddComponent<BotProbe>();
  probe.pressNow = true;
  engine.Frame(kDt);
  engine.Frame(kDt);
  engine.Frame(kDt);
  // The first frame queues the press after its input phase and sees nothing, the second sees the
  // button go down, and in the third it is merely held.
  EXPECT_EQ(probe.seenDown, (std::vector<bool>{false, true, false}));
}

TEST_F(PointerTest, DispatchSeesTheNewStateAndLateQueuesWait) {
  std::vector<bool> seen;
  Subscription s = engine.OnStep(FrameStep::PointerDispatch, [&] {
    seen.push_back(pointer.pressedThisFrame());
    if (pointer.pressedThisFrame()) pointer.Release({0, 0});  // lands next frame
  });
  pointer.Press({0, 0});
  engine.Frame(kDt);
  EXPECT_TRUE(pointer.held());
  engine.Frame(kDt);
  EXPECT_TRUE(pointer.releasedThisFrame());
  // The callback runs once a frame, after the queue is applied: true in the frame of the press,
  // false in the frame of the release.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(PointerTest, DriverGlitchesOnlyMoveThePointer) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  pointer.Release({7, 7});  // a release whose press began outside the window
  pointer.Press({nan, 3});
  pointer.Move({std::numeric_limits<float>::infinity(), 0});
  engine.Frame(kDt);
  EXPECT_FALSE(pointer.releasedThisFrame());
  EXPECT_FALSE(pointer.held());
  // The stray release still moves the pointer to (7, 7). The press with a NaN and the move to
  // infinity are dropped whole, so neither reaches the position.
  EXPECT_EQ(pointer.position(), glm::vec2(7, 7));

  pointer.Press({10, 10});
  pointer.Press({20, 20});  // a second press while held
  engine.Frame(kDt);
  ASSERT_EQ(pointer.eventsThisFrame().size(), 2u);
  EXPECT_EQ(pointer.eventsThisFrame()[1].type, Type::Move);
  // The second press becomes a move to (20, 20), and the drag keeps the place where the first one
  // began.
  EXPECT_EQ(pointer.eventsThisFrame()[1].pressPosition, glm::vec2(10, 10));
  EXPECT_TRUE(pointer.held());
}

TEST(InputTest, OnlyFire1AndNothingWithoutAPointer) {
  Engine engine;
  {
    Pointer pointer(engine);
    EXPECT_EQ(Pointer::Current(), &pointer);
    // Never released, so the button is still down when the pointer is destroyed, and Input must
    // report it up from then on.
    pointer.Press({3, 4});
    engine.Frame(kDt);
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire2"));
    // Button names are case-sensitive, and an unknown name reads as not pressed.
    EXPECT_FALSE(Input::GetButtonDown("fire1"));
  }
  EXPECT_EQ(Pointer::Current(), nullptr);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(0));
  engine.Frame(kDt);  // the engine outlives its pointer
}

}  // namespace
}  // namespace engine
