// The money counter and its minus label, the prison income, and a money drop's flight.
#include "engine/core/time.h"
#include "engine/scene/templates.h"
#include "engine/ui/text.h"
#include "game/economy/money.h"
#include "game/economy/money_drop_move.h"
#include "game/economy/time_pay.h"
#include "tests/game/chase_fixture.h"

namespace pursuit {
namespace {

using testing::ChaseTest;

// Checks how money is shown, earned and animated. The fixture builds a Money counter with a text
// and a small template for the minus label, so the labels can be found by name below the counter.
// Spends and gains go through SetMoney(), which changes the saved record and the text together,
// while direct changes to the record reach the text in the next frame. The prison income and the
// money drop use the same level but build their own objects.
class MoneyTest : public ChaseTest {
 protected:
  MoneyTest()
      : minus("test_minus", [](engine::Scene& scene, engine::Transform* parent) -> engine::SceneObject& {
          // The name is what Labels() and LabelText() search for, and the parent passed in has to
          // be the counter for LabelText() to find the label.
          engine::SceneObject& o = scene.CreateObject("Minus", parent);
          scene.CreateObject("Label", &o.transform()).AddComponent<engine::Text>();
          return o;
        }) {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject("Money");
    counter = &o.AddComponent<Money>();
    counter->money = &level->CreateObject("Value", &o.transform()).AddComponent<engine::Text>();
    counter->minusTemplate = &minus;
  }
  // The time scale is static. Resetting it here also covers a test that stops early at a failed
  // ASSERT.
  ~MoneyTest() override { engine::Time::timeScale = 1; }
  int Labels() const { return Count("Minus"); }
  std::string LabelText() const {
    // Skips labels that are already destroyed but still listed among the children.
    for (const auto& c : counter->object().children())
      if (c->name == "Minus" && !c->destroyed()) return c->GetComponentInChildren<engine::Text>()->text;
    return "<none>";
  }

  engine::Template minus;
  Money* counter = nullptr;
};

TEST_F(MoneyTest, ASpendShowsAMinusLabelForOneRealSecondEvenWhilePaused) {
  SLS::Data().Money.SetValue(1000);
  Frames(1);
  EXPECT_EQ(counter->money->text, "1000");
  counter->SetMoney(-250);
  EXPECT_EQ(SLS::Data().Money.Value(), 750);
  EXPECT_EQ(counter->money->text, "750");
  EXPECT_EQ(Labels(), 1);
  EXPECT_EQ(LabelText(), "-250");
  engine::Time::timeScale = 0;
  Frames(45);  // 0.9 s
  EXPECT_EQ(Labels(), 1);
  // 51 frames of 0.02 s make 1.02 s, just past the label's second, although the game clock has not
  // moved.
  Frames(6);
  EXPECT_EQ(Labels(), 0) << "gone after one second of real time";
}

TEST_F(MoneyTest, AGainShowsNoLabelAndTheCounterFollowsTheRecord) {
  Frames(1);
  counter->SetMoney(300);
  EXPECT_EQ(counter->money->text, "300");
  EXPECT_EQ(Labels(), 0);
  SLS::Data().Money.SetValue(450);  // a win pays straight into the record
  // SetMoney() is not called for this change, so the counter has to notice it during the frame.
  Frames(1);
  EXPECT_EQ(counter->money->text, "450");
}

TEST_F(MoneyTest, ThePrisonPaysForEachLevelReachedEveryFiveSeconds) {
  SLS::Data().Level.SetValue(3);
  TimePay* pay = nullptr;
  {
    engine::Engine::BuildScope scope(engine);
    pay = &level->CreateObject("TimePay").AddComponent<TimePay>();
  }
  // Stops just short of the first payment, which is due at 5 s.
  Seconds(4.9f);
  EXPECT_EQ(pay->PayMoney, 0);
  Seconds(7.1f);  // 12 s in all
  // By 12 s the payments at 5 s and 10 s have been made, 3 each at level 3; the next is due at 15
  // s.
  EXPECT_EQ(pay->PayMoney, 6);
  engine::Time::timeScale = 0;
  // Ten seconds of real time would be enough for two more payments if the income ignored the
  // pause.
  Seconds(10);
  EXPECT_EQ(pay->PayMoney, 6) << "income waits in game time";
}

TEST_F(MoneyTest, AMoneyDropAtSpeedTwoArrivesInHalfASecondAndGoes) {
  engine::SceneObject* start = nullptr;
  engine::SceneObject* end = nullptr;
  {
    engine::Engine::BuildScope scope(engine);
    start = &level->CreateObject("Start");
    end = &level->CreateObject("End");
    end->transform().SetPosition({10, 0, 0});
    engine::SceneObject& drop = level->CreateObject("Drop", &start->transform());
    auto& move = drop.AddComponent<MoneyDropMove>();
    // The speed is a share of the way per second, not a distance: at 2 the 10 units take 0.5 s,
    // where 2 units a second would need 5 s.
    move.speed = 2;
    move.startTransform = *start;
    move.target = *end;
  }
  Seconds(0.24f);
  ASSERT_EQ(Count("Drop"), 1);
  // 0.24 s and 0.28 s make 0.52 s, so the two checks lie on either side of the arrival.
  Seconds(0.28f);
  EXPECT_EQ(Count("Drop"), 0);
}

}  // namespace
}  // namespace pursuit
