#include <cmath>

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace engine::test {
namespace {

float Flat(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(AIDriverNames, NameEveryState) {
  EXPECT_EQ(AIDriver::Name(AIDriver::State::Recovering), "Recovering");
  EXPECT_EQ(AIDriver::Name(AIDriver::Mode::Chase), "Chase");
}

class StraightTest : public VehicleTest {
 protected:
  StraightTest() {
    Roads r;
    r.Add({-5, -20, 5, 380});
    BuildRoads(r);
  }
};

TEST_F(StraightTest, ReachesItsTargetSpeedStaysOnTheRoadAndStopsAtTheEnd) {
  log::SetDebug(true);
  log::MemorySink sink;
  TestCar c = Car("Robber", {0, 0.2f, 0});
  c.driver->FollowRoute({{0, 0, 150}, {0, 0, 350}}, false);
  float top = 0;
  for (int s = 0; s < 40; ++s) {
    Seconds(1);
    top = std::max(top, c.car->speed());
    ASSERT_TRUE(OnRoad(c.position())) << "second " << s << " at " << c.position().x << ", " << c.position().z;
    ASSERT_LT(std::abs(c.position().x), 2.5f) << "second " << s;
    if (s >= 8 && c.position().z < 280) {
      EXPECT_NEAR(c.car->speed(), 15, 1.5f) << "second " << s;
    }
  }
  EXPECT_NEAR(top, 15, 1.5f);
  EXPECT_EQ(c.driver->state(), AIDriver::State::Finished);
  EXPECT_LT(std::abs(c.car->speed()), 0.2f);
  EXPECT_LT(Flat(c.position(), {0, 0, 350}), 8);
  EXPECT_TRUE(sink.Contains("AIDriver Robber: Idle -> Driving (route)"));
  EXPECT_TRUE(sink.Contains("AIDriver Robber: Driving -> Finished (end of route)"));
}

// Two chasers in one lane behind a robber that stops at the end of its route: the first holds
// back from the robber, the second queues behind the first instead of pushing into it, and
// standing, neither creeps on.
TEST_F(StraightTest, AChaserWithACarAheadQueuesBehindItAndStandsWhereItIsHeld) {
  TestCar robber = Car("Robber", {0, 0.2f, 40});
  robber.driver->FollowRoute({{0, 0, 200}}, false);
  TestCar first = Car("First", {0, 0.2f, 25}), second = Car("Second", {0, 0.2f, 12});
  for (TestCar* c : {&first, &second}) {
    c->driver->targetSpeed = 20;
    c->car->topSpeed = 25;
    c->driver->keepBack = 9;
    c->driver->Chase(*robber.object);
  }
  second.driver->leader = Ref<SceneObject>(*first.object);
  second.driver->followGap = 7;
  float nearest = 1e9f, cruising = 0;
  glm::vec3 standing{0.0f};
  for (int i = 1; i <= 25 * 50; ++i) {
    Step();
    nearest = std::min(nearest, Flat(first.position(), second.position()));
    if (i == 10 * 50) cruising = Flat(first.position(), second.position());
    if (i == 18 * 50) standing = second.position();
  }
  EXPECT_NEAR(cruising, 7, 1) << "at speed it follows at its gap";
  EXPECT_EQ(robber.driver->state(), AIDriver::State::Finished);
  EXPECT_GE(Flat(robber.position(), first.position()), 6) << "it stops short of the robber";
  EXPECT_GE(nearest, 4.8f) << "the cars are 4.4 m long: never into the one ahead";
  EXPECT_LT(Flat(standing, second.position()), 0.05f) << "no creeping on once it stands";
}

TEST_F(StraightTest, ControlOffLeavesTheSkidsSteeringAndBrakeInPlace) {
  TestCar c = Car("Robber", {0, 0.2f, 0});
  c.driver->FollowRoute({{0, 0, 350}}, false);
  Seconds(3);
  c.car->controls.controlEnabled = false;
  c.car->controls.steer = 1;
  c.car->controls.brake = 0.1f;
  Step(25);
  EXPECT_FLOAT_EQ(c.car->controls.steer, 1);
  EXPECT_FLOAT_EQ(c.car->controls.brake, 0.1f);
  EXPECT_EQ(c.driver->state(), AIDriver::State::Driving);  // skidding is not being stuck
  c.car->controls.controlEnabled = true;
  Step();
  EXPECT_LT(c.car->controls.steer, 0.5f);  // the driver steers back
}

TEST_F(StraightTest, ADisabledDriverReleasesThenWritesNothing) {
  TestCar c = Car("Cop", {0, 0.2f, 0});
  c.driver->FollowRoute({{0, 0, 350}}, false);
  Seconds(3);
  c.driver->SetEnabled(false);
  EXPECT_EQ(c.car->controls.throttle, 0);
  EXPECT_EQ(c.car->controls.brake, 0);
  c.car->controls.brake = 1;  // the capture's brake
  Seconds(4);
  EXPECT_EQ(c.car->controls.brake, 1);
  EXPECT_LT(std::abs(c.car->speed()), 0.1f);
}

TEST_F(StraightTest, BacksOffWhenStuckAgainstAWall) {
  log::SetDebug(true);
  log::MemorySink sink;
  Wall({0, 1, 20}, {10, 2, 1});  // not in the navigation mesh: the plan runs through it
  TestCar c = Car("Robber", {0, 0.2f, 0});
  c.driver->FollowRoute({{0, 0, 300}}, false);
  bool reversed = false;
  for (int i = 0; i < 400 && !reversed; ++i) {
    Step();
    reversed = c.driver->state() == AIDriver::State::Recovering && c.car->speed() < -0.5f;
  }
  EXPECT_TRUE(reversed);
  EXPECT_TRUE(sink.Contains("AIDriver Robber: Driving -> Recovering (stuck)"));
  Seconds(2);
  EXPECT_TRUE(sink.Contains("AIDriver Robber: Recovering -> Driving (backed off)"));
}

// A square ring of 10 m roads round a 100 m block: right-angle turns at every corner.
class RingTest : public VehicleTest {
 protected:
  RingTest() {
    Roads r;
    r.Add({0, 0, 110, 10}).Add({100, 0, 110, 110}).Add({0, 100, 110, 110}).Add({0, 0, 10, 110});
    BuildRoads(r);
  }
  // Anticlockwise seen from above: along +x, then +z, then -x, then -z.
  std::vector<glm::vec3> Loop() const { return {{105, 0, 5}, {105, 0, 105}, {5, 0, 105}, {5, 0, 5}}; }
};

TEST_F(RingTest, FollowsALoopingRouteRoundTheCornersWithoutLeavingTheRoad) {
  TestCar c = Car("Robber", {20, 0.2f, 5}, 90);  // heading +x
  c.driver->FollowRoute(Loop(), true);
  float travelled = 0;
  glm::vec3 last = c.position();
  for (int i = 0; i < 2 * 70; ++i) {
    Seconds(0.5f);
    ASSERT_TRUE(OnRoad(c.position())) << "t " << i * 0.5f << " at " << c.position().x << ", " << c.position().z;
    ASSERT_TRUE(roads.OnRoad(c.position(), -1.0f)) << "t " << i * 0.5f << " at " << c.position().x << ", "
                                                    << c.position().z;
    ASSERT_NEAR(c.position().y, 0.15f, 0.3f);
    travelled += Flat(last, c.position());
    last = c.position();
  }
  EXPECT_GE(c.driver->laps(), 1);
  EXPECT_GT(travelled / 70, 10);  // slowed only for the corners
}

TEST_F(RingTest, AFasterChaserCatchesARouteDriver) {
  TestCar robber = Car("Robber", {40, 0.2f, 5}, 90);
  robber.driver->FollowRoute(Loop(), true);
  TestCar cop = Car("Cop", {12, 0.2f, 5}, 90);
  cop.driver->targetSpeed = 20;
  cop.car->topSpeed = 25;
  cop.driver->Chase(*robber.object);
  float nearest = 1e9f;
  for (int i = 0; i < 60 * 50 && nearest > 5.5f; ++i) {
    Step();
    nearest = std::min(nearest, Flat(robber.position(), cop.position()));
    ASSERT_TRUE(OnRoad(cop.position())) << "t " << i * kStep;
  }
  EXPECT_LE(nearest, 5.5f);  // bumper to bumper
}

TEST_F(RingTest, AChaserThatKeepsBackFollowsNeverIntoTheTargetAndStopsShortOfIt) {
  TestCar robber = Car("Robber", {40, 0.2f, 5}, 90);
  robber.driver->FollowRoute(Loop(), true);
  TestCar cop = Car("Cop", {12, 0.2f, 5}, 90);
  cop.driver->targetSpeed = 20;
  cop.car->topSpeed = 25;
  cop.driver->keepBack = 10;
  cop.driver->Chase(*robber.object);
  Seconds(8);
  float nearest = 1e9f, farthest = 0;
  for (int i = 0; i < 12 * 50; ++i) {
    Step();
    const float d = Flat(robber.position(), cop.position());
    nearest = std::min(nearest, d), farthest = std::max(farthest, d);
  }
  EXPECT_GE(nearest, 7) << "it never drives into the target";
  EXPECT_LE(farthest, 22) << "nor falls far behind: out of the corners it catches up";
  robber.driver->Stop();
  robber.car->Drive(0, 0, 1);
  Seconds(6);
  EXPECT_GE(Flat(robber.position(), cop.position()), 6) << "it stops short of the target";
  EXPECT_LT(cop.car->speed(), 0.5f);
}

// The chase's path turns the ring's corner and is re-planned as the robber moves on; its
// corners are fitted to the road when they first appear, not again on every step.
TEST_F(RingTest, FitsACornerToTheRoadOnceNotOnEveryStep) {
  TestCar robber = Car("Robber", {105, 0.2f, 30}, 0);  // round the corner, heading +z
  robber.driver->FollowRoute(Loop(), true, 1);
  TestCar cop = Car("Cop", {20, 0.2f, 5}, 90);
  cop.driver->Chase(*robber.object);
  const int steps = 3 * 50;
  Step(steps);
  EXPECT_GE(cop.driver->courseRays(), 1);
  EXPECT_LE(cop.driver->courseRays(), steps / 5);  // one or two a step when fitted every step
}

}  // namespace
}  // namespace engine::test
