// Police cars: the armour booster, the leash, destruction, the lose timer's start and stop,
// and the queue behind the car ahead.
#include "engine/vehicle/ai_driver.h"
#include "tests/game/chase_fixture.h"

namespace pursuit {
namespace {

using testing::ChaseTest;

class PoliceCarTest : public ChaseTest {};

TEST_F(PoliceCarTest, TheArmourBoosterRaisesTheHealthItStartsWith) {
  // The booster is set before the car is built. Both the maximum and the current health must rise
  // from 100 to 150, or the car would start out damaged.
  SLS::Data().BoostersValue.Set(static_cast<int>(Boosters::ArmourBoost), 50);
  PoliceCar& cop = Cop({0, 1, -6});
  Frames(1);
  EXPECT_FLOAT_EQ(cop.MaxHealth, 150);
  EXPECT_FLOAT_EQ(cop.Health, 150);
  EXPECT_EQ(shell->cops, 1) << "the bar's counter";
  EXPECT_EQ(Car::CopsCount, 1);
}

TEST_F(PoliceCarTest, ACarFartherThanItsLeashIsRemovedAtTheNextStepAndOneAtTheLeashStays) {
  Robber({0, 1, 0});
  // Distances are measured to the robber at the origin: 30 equals the leash and is still allowed,
  // 30.5 is beyond it. The removed car can be told by its health of 0.
  PoliceCar& atLeash = Cop({0, 1, -30});
  PoliceCar& beyond = Cop({0, 1, -30.5f});
  Frames(2);
  EXPECT_GT(atLeash.Health, 0);
  EXPECT_EQ(beyond.Health, 0);
  EXPECT_EQ(Car::CopsCount, 1);
  EXPECT_EQ(shell->cops, 1) << "the counter shows one less at once";
  EXPECT_NE(Car::Cops[beyond.index], nullptr) << "its object stays 10 s";
}

// A driver that keeps a following gap follows the nearest police car ahead in its own lane:
// not one in the next lane, behind it, beyond twice the gap, or out of the chase.
TEST_F(PoliceCarTest, ItFollowsTheNearestCarAheadInItsLaneThatIsStillInTheChase) {
  Robber({0, 1, 0});
  PoliceCar& me = Vehicle<PoliceCar>({0, 1, -20}, [](PoliceCar&, engine::SceneObject& o) {
    o.AddComponent<engine::AIDriver>().followGap = 7;
  });
  PoliceCar& inLane = Cop({0.5f, 1, -12});
  PoliceCar& further = Cop({-1, 1, -8});
  Cop({4, 1, -16});   // the next lane
  Cop({0, 1, -24});   // behind
  PoliceCar& out = Cop({0, 1, -17});
  Cop({0, 1, -4});    // 16 m ahead: beyond the gap's reach
  Frames(1);
  out.RemoveCop();
  Frames(1);
  EXPECT_EQ(me.aiDriver->leader, &inLane.object());
  inLane.RemoveCop();
  Frames(1);
  EXPECT_EQ(me.aiDriver->leader, &further.object());
  further.RemoveCop();
  Frames(1);
  EXPECT_EQ(me.aiDriver->leader, nullptr);
}

TEST_F(PoliceCarTest, DamageEqualToItsHealthDestroysItAndABitLessLeavesTheRest) {
  Robber({0, 1, 0});
  PoliceCar& cop = Vehicle<PoliceCar>({0, 1, -6}, [](PoliceCar& c, engine::SceneObject& o) { AddDeathEffect(c, o); });
  Frames(1);
  // Leaves about 0.01 health, so the car must still count as alive and show no death effect. The
  // next hit takes exactly what is left, which tests that reaching 0 is enough.
  cop.TakeDamage(99.99f);
  EXPECT_NEAR(cop.Health, 0.01f, 1e-4f);
  EXPECT_FALSE(cop.OnDeathParticle[0]->isPlaying());
  cop.TakeDamage(cop.Health);
  EXPECT_EQ(cop.Health, 0);
  EXPECT_TRUE(cop.OnDeathParticle[0]->isPlaying());
  EXPECT_EQ(Car::CopsCount, 0);
  // A second removal would take CopsCount from 0 to -1, so a hit on a removed car must change
  // nothing.
  cop.TakeDamage(5);  // removed already: nothing more
  EXPECT_EQ(Car::CopsCount, 0);
}

TEST_F(PoliceCarTest, TheLoseTimerRunsWhileNoPoliceCarIsLeftOutsideTheTutorial) {
  Robber({0, 1, 0});
  PoliceCar& cop = Cop({0, 1, -6});
  Frames(1);
  cop.RemoveCop();
  EXPECT_TRUE(shell->loseGoing) << "the only car left the chase";
  Cop({3, 1, -6});
  Frames(1);
  EXPECT_FALSE(shell->loseGoing) << "a new car stops it";
  // Two cars arrived but one stop is counted: the first came while no lose timer was running.
  EXPECT_EQ(shell->loseStops, 1);
}

TEST_F(PoliceCarTest, InTheTutorialTheLastCarLeavingStartsNoLoseTimer) {
  // The timer is held back while the shell says tutorial and TutorDone is 0. Further down
  // TutorDone alone is set to 1, with tutor still true, and that is enough to let the timer start.
  shell->tutor = true;  // TutorDone is 0
  Robber({0, 1, 0});
  PoliceCar& cop = Cop({0, 1, -6});
  Frames(1);
  cop.RemoveCop();
  EXPECT_FALSE(shell->loseGoing);
  SLS::Data().TutorDone.SetValue(1);
  PoliceCar& next = Cop({0, 1, -6});
  Frames(1);
  next.RemoveCop();
  EXPECT_TRUE(shell->loseGoing) << "once the tutorial is done";
}

TEST_F(PoliceCarTest, ItHurtsTheNearestRobberOnceASecondByDistance) {
  RobberCar& robber = Robber({0, 1, 0});
  // The second robber is 60 from the police car and not the main one. It must keep its full
  // health, since one tick hurts just the nearest robber: 3 - 0.1 * (10 - 1) = 2.1 at a distance
  // of 10.
  RobberCar& far = Vehicle<RobberCar>({0, 1, 50}, [](RobberCar& r, engine::SceneObject&) { r.isMainRobber = false; });
  Cop({0, 1, -10});
  Frames(1);
  Seconds(1.0f);
  EXPECT_NEAR(robber.Health, 100 - 2.1f, 1e-3f);
  EXPECT_EQ(far.Health, 100);
}

}  // namespace
}  // namespace pursuit
