// The robber: the damage booster and the tutorial's floor, the money drops, its own damage
// tick, the progress check, and the capture.
#include "tests/game/chase_fixture.h"

namespace pursuit {
namespace {

using testing::ChaseTest;

// The template registry is static, so TearDown clears it or the money template would outlast the
// test. Drops() counts a drop only if it is a direct child of the robber and has the name the
// template gives it; changing either makes the counts read 0.
class RobberCarTest : public ChaseTest {
 protected:
  void SetUp() override {
    shell->money = &engine::Templates::Add("test_money", [](engine::Scene& s, engine::Transform* parent) -> engine::SceneObject& {
      return s.CreateObject("Money", parent);
    });
  }
  void TearDown() override { engine::Templates::Clear(); }
  int Drops(RobberCar& r) const {
    int n = 0;
    for (const auto& c : r.object().children()) n += c->name == "Money" ? 1 : 0;
    return n;
  }
};

TEST_F(RobberCarTest, TheDamageBoosterRaisesEveryHit) {
  SLS::Data().BoostersValue.Set(static_cast<int>(Boosters::DamageBoost), 25);
  RobberCar& robber = Robber();
  Frames(1);
  // The booster's 25 is a percentage: 4 becomes 4 * 1.25 = 5, and 100 - 5 leaves 95.
  robber.TakeDamage(4);
  EXPECT_FLOAT_EQ(robber.Health, 95);
}

TEST_F(RobberCarTest, DuringTheTutorialAHitAboveTheFloorLandsAndLaterOnesAreIgnored) {
  shell->tutor = true;
  RobberCar& robber = Vehicle<RobberCar>({0, 1, 0}, [](RobberCar& r, engine::SceneObject&) { r.MaxHealth = r.Health = 120; });
  Frames(1);
  robber.TakeDamage(50);
  EXPECT_FLOAT_EQ(robber.Health, 70);
  // This hit would leave 20. It is dropped whole, not cut down to what a floor would still allow,
  // so the health stays at exactly 70.
  robber.TakeDamage(50);
  EXPECT_FLOAT_EQ(robber.Health, 70);
}

TEST_F(RobberCarTest, NineDropsOnePerHitAndNoneOnTheKillingHit) {
  RobberCar& robber = Robber();
  Frames(1);
  std::vector<int> dropsAt;
  // Twenty hits of 5 take the health from 100 to 0. The first leaves 95 and drops nothing, 90
  // reaches the 0.9 threshold and drops, 85 lies between two thresholds, and so on down to 10.
  // Health equal to a threshold therefore counts as having reached it.
  for (int hit = 0; hit < 20; ++hit) {
    int before = robber.currentDrop;
    robber.TakeDamage(5);
    if (robber.currentDrop != before) dropsAt.push_back(static_cast<int>(std::lround(robber.Health)));
  }
  EXPECT_EQ(dropsAt, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10}));
  EXPECT_EQ(robber.Health, 0);
  EXPECT_EQ(Drops(robber), 9);
}

TEST_F(RobberCarTest, AHitAcrossSeveralThresholdsDropsOnceAndTheNextHitDropsAgain) {
  RobberCar& robber = Robber();
  Frames(1);
  robber.TakeDamage(5);   // 95: above every threshold
  robber.TakeDamage(40);  // 55: past 0.9, 0.8, 0.7 and 0.6
  EXPECT_EQ(robber.currentDrop, 1);
  // The thresholds jumped over at 55 are still owed one at a time: after one drop the next is 0.8,
  // which 54 is already below, so even a hit of 1 drops again.
  robber.TakeDamage(1);  // 54
  EXPECT_EQ(robber.currentDrop, 2);
  EXPECT_EQ(Drops(robber), 2);
}

TEST_F(RobberCarTest, ItHurtsTheNearestLivingPoliceCarAndNoneWithoutPolice) {
  RobberCar& robber = Robber({0, 1, 0});
  Frames(1);
  Seconds(1.0f);  // no police: nothing happens
  PoliceCar& dead = Cop({0, 1, -3});
  PoliceCar& near = Cop({0, 1, -10});
  PoliceCar& far = Cop({0, 1, -20});
  Frames(1);
  // Set directly instead of through TakeDamage, so only the health value can rule out this car,
  // the closest at 3 m.
  dead.Health = 0;
  Seconds(1.0f);
  // One tick of 2.1 lands in this second; the earlier second without police leaves no extra tick
  // behind.
  EXPECT_NEAR(near.Health, 100 - 2.1f, 1e-3f);
  EXPECT_EQ(far.Health, 100);
  EXPECT_EQ(robber.shootTarget, &near);
}

struct Progress {
  float covered;
  bool caught;
};

class ProgressCheck : public RobberCarTest, public ::testing::WithParamInterface<Progress> {};

TEST_P(ProgressCheck, ARobberThatCoversTooLittleGroundInFiveSecondsIsCaught) {
  RobberCar& robber = Robber({0, 1, 0});
  Frames(1);
  Seconds(4.0f);
  // Only x changes, so `covered` is the whole distance from the start. The move comes at 4 s,
  // ahead of the check at 5 s, and the next 1.1 s carry the clock just past it.
  robber.transform().SetPosition({GetParam().covered, 1, 0});
  Seconds(1.1f);
  EXPECT_EQ(robber.Health == 0, GetParam().caught);
  EXPECT_EQ(Car::RobCount, GetParam().caught ? 0 : 1);
}

// The two values sit on either side of the 3 m limit, and exactly 3 m is enough to stay free.
INSTANTIATE_TEST_SUITE_P(Distances, ProgressCheck, ::testing::Values(Progress{2.9f, true}, Progress{3.0f, false}));

// Killed during the wait, a boxed-in robber has moved too little when the check comes due;
// it must not be caught a second time there, nor by a second call.
TEST_F(RobberCarTest, ARobberIsCaughtOnceWhateverCatchesItAgain) {
  RobberCar& robber = Robber({0, 1, 0});
  Frames(1);
  Seconds(2.0f);
  robber.TakeDamage(1000);
  robber.OnWin();
  Seconds(4.0f);  // past the progress check due at 5 s
  EXPECT_EQ(Car::RobCount, 0);
  // The win panel follows a capture by some seconds, so a second capture would show up in
  // `winShown` only after a long enough wait.
  Seconds(10.0f);
  EXPECT_EQ(shell->winShown, 1);
}

TEST_F(RobberCarTest, ARobberCaughtByAHitWhileTheProgressCheckWaitsIsCaughtOnce) {
  RobberCar& robber = Robber({0, 1, 0});
  Frames(1);
  Seconds(4.0f);
  robber.TakeDamage(1000);  // caught, and standing still when the check comes
  Seconds(12);
  EXPECT_EQ(Car::RobCount, 0);
  EXPECT_EQ(shell->winShown, 1) << "one win, paid once";
}

// Rolled onto its side by the police, the robber could not drive and was shoved on across
// the grass until it fell off the town, and the chase never ended.
TEST_F(RobberCarTest, RolledOverItIsSetBackOnItsWheelsAfterASecondButNotOnceCaught) {
  Ground();
  auto onItsSide = [&](glm::vec3 at) -> RobberCar& {
    RobberCar& r = Vehicle<RobberCar>(at, [](RobberCar& c, engine::SceneObject& o) {
      // Physics has to move the car here, and with its up axis turned level and no starting speed
      // it lies still instead of driving off.
      o.GetComponent<engine::Rigidbody>()->SetKinematic(false);
      o.transform().SetRotation(engine::Euler(0, 0, 90));
      c.startVel = 0;
    });
    return r;
  };
  RobberCar& robber = onItsSide({0, 0.95f, 0});
  RobberCar& caught = onItsSide({20, 0.95f, 0});
  // It must not be the main robber: catching that one catches the others too, and then `robber`
  // would not be set back either.
  caught.isMainRobber = false;
  Frames(1);
  caught.OnWin();
  Seconds(0.6f);
  EXPECT_LT(robber.transform().up().y, 0.5f) << "a tumble rights itself or not: not yet";
  Seconds(1.0f);
  EXPECT_GT(robber.transform().up().y, 0.99f);
  // The roll was about z, the axis the car faces along, so its forward stays at z = 1 unless the
  // recovery turns it.
  EXPECT_NEAR(robber.transform().forward().z, 1, 0.01f) << "it keeps its heading";
  Seconds(1.0f);
  EXPECT_GT(robber.transform().up().y, 0.99f) << "and stays on its wheels";
  EXPECT_LT(caught.transform().up().y, 0.5f);
}

TEST_F(RobberCarTest, TheTutorialLevelHasNoProgressCheck) {
  shell->tutor = true;
  RobberCar& robber = Robber({0, 1, 0});
  // The robber stands still for more than twice the 5 s after which the check would catch it in a
  // normal level.
  Seconds(12);
  EXPECT_GT(robber.Health, 0);
}

TEST_F(RobberCarTest, TheCaptureStopsThePoliceAndTheDriversStepOutThenTheWinPanelShows) {
  Ground();
  RobberCar& robber = Vehicle<RobberCar>({0, 1, 0}, [](RobberCar& r, engine::SceneObject& o) { AddFigure(r, o); });
  PoliceCar& cop = Vehicle<PoliceCar>({0, 1, -6}, [](PoliceCar& c, engine::SceneObject& o) { AddFigure(c, o); });
  Frames(1);
  // Switched on by hand, since a police car is still in play; the capture itself has to switch it
  // off.
  shell->loseGoing = true;
  robber.TakeDamage(1000);
  // These results are read with no frame in between: the hit itself must bring them about. The
  // figures and the panel come later, over the frames that follow.
  EXPECT_EQ(robber.Health, 0);
  EXPECT_EQ(shell->barIdle, 1) << "the bar looks inactive from the capture";
  EXPECT_EQ(shell->fov, robber.winFOV);
  EXPECT_FALSE(shell->loseGoing);
  EXPECT_EQ(Car::RobCount, 0);
  Seconds(2.6f);
  EXPECT_EQ(robber.anim->GetInteger("State"), 2);
  EXPECT_EQ(cop.anim->GetInteger("State"), 2);
  EXPECT_EQ(robber.anim->transform().parent(), nullptr) << "it stands on the ground beside the car";
  EXPECT_EQ(shell->winShown, 0);
  Seconds(5.0f);
  EXPECT_EQ(shell->winShown, 1);
}

TEST_F(RobberCarTest, CatchingTheMainRobberCatchesTheOthersOnceEach) {
  RobberCar& main = Robber({0, 1, 0});
  RobberCar& caught = Vehicle<RobberCar>({10, 1, 0}, [](RobberCar& r, engine::SceneObject&) { r.isMainRobber = false; });
  RobberCar& free = Vehicle<RobberCar>({20, 1, 0}, [](RobberCar& r, engine::SceneObject&) { r.isMainRobber = false; });
  Frames(1);
  EXPECT_EQ(Car::Robber, &main);
  EXPECT_EQ(Car::RobCount, 3);
  caught.OnWin();
  EXPECT_EQ(Car::RobCount, 2);
  // Two robbers are still counted here. `free` goes down with the main one, while `caught` must
  // not be subtracted again, which would leave -1.
  main.TakeDamage(1000);
  EXPECT_EQ(free.Health, 0);
  EXPECT_EQ(Car::RobCount, 0);
}

TEST_F(RobberCarTest, WithNoGroundBelowTheFigureStaysWithItsCarButStillStepsOut) {
  RobberCar& robber = Vehicle<RobberCar>({0, 1, 0}, [](RobberCar& r, engine::SceneObject& o) { AddFigure(r, o); });
  Frames(1);
  robber.OnWin();
  Seconds(2.6f);
  EXPECT_EQ(robber.anim->GetInteger("State"), 2);
  EXPECT_EQ(robber.anim->transform().parent(), &robber.transform());
  // Ground() is not called in this test, so the figure has nothing to stand on. The position is
  // taken after the step out has begun, while the slide is still under way; the car faces +z, and
  // a falling x is the move to the side.
  glm::vec3 before = robber.anim->transform().position();
  Frames(5);
  EXPECT_LT(robber.anim->transform().position().x, before.x) << "it still slides to its spot on the left";
}

}  // namespace
}  // namespace pursuit
