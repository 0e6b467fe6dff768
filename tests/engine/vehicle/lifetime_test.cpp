// A component that another one uses is destroyed: the user notices at its next use and goes
// on without it. Under AddressSanitizer a kept raw pointer shows up here as a use after free.
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace engine::test {
namespace {

enum class Gone { Controller, Agent, Body, Surface, Target, WheelVisual };

class UsedComponentDestroyed : public VehicleTest, public ::testing::WithParamInterface<Gone> {
 protected:
  UsedComponentDestroyed() {
    Roads r;
    r.Add({-5, -20, 5, 380});
    BuildRoads(r);
  }
};

TEST_P(UsedComponentDestroyed, TheUserGoesOnWithoutIt) {
  TestCar robber = Car("Robber", {0, 0.2f, 40});
  robber.driver->FollowRoute({{0, 0, 350}}, false);
  TestCar cop = Car("Cop", {0, 0.2f, 0});
  cop.driver->Chase(*robber.object);
  Seconds(2);
  ASSERT_GT(cop.car->speed(), 3);
  NavMeshSurface* surface = NavMeshSurface::ForScene(*level);
  ASSERT_NE(surface, nullptr);
  const float robberAt = robber.position().z;
  switch (GetParam()) {
    case Gone::Controller: engine.Destroy(*cop.car); break;
    case Gone::Agent: engine.Destroy(*cop.agent); break;
    case Gone::Body: engine.Destroy(*cop.body); break;
    case Gone::Surface: engine.Destroy(*surface); break;
    case Gone::Target: engine.Destroy(*robber.object); break;
    case Gone::WheelVisual: engine.Destroy(*cop.car->wheels[0].visual); break;
  }
  Step(2);  // destroyed at the end of the first frame, used in the second
  Seconds(1);

  switch (GetParam()) {
    case Gone::Controller:
      EXPECT_EQ(cop.object->GetComponent<CarController>(), nullptr);
      EXPECT_EQ(cop.driver->state(), AIDriver::State::Driving);  // nothing to drive, nothing done
      break;
    case Gone::Agent:
      EXPECT_EQ(cop.driver->state(), AIDriver::State::Idle);
      EXPECT_EQ(cop.car->controls.throttle, 0);  // let go, not driving on blind
      break;
    case Gone::Body:
      EXPECT_EQ(cop.car->speed(), 0);
      EXPECT_EQ(cop.car->wheelsOnGround(), 0);
      break;
    case Gone::Surface:
      EXPECT_FALSE(cop.agent->hasPath());
      EXPECT_EQ(cop.agent->path().size(), 1u);
      break;
    case Gone::Target:
      EXPECT_EQ(cop.driver->state(), AIDriver::State::Idle);
      EXPECT_EQ(cop.driver->mode(), AIDriver::Mode::None);
      break;
    case Gone::WheelVisual:
      EXPECT_EQ(cop.car->wheels[0].visual, nullptr);
      EXPECT_GT(cop.car->wheelsOnGround(), 0);
      break;
  }
  if (GetParam() != Gone::Target && GetParam() != Gone::Surface) {
    EXPECT_GT(robber.position().z, robberAt + 5);  // the robber drove on
  }
}

INSTANTIATE_TEST_SUITE_P(Kept, UsedComponentDestroyed,
                         ::testing::Values(Gone::Controller, Gone::Agent, Gone::Body, Gone::Surface, Gone::Target,
                                           Gone::WheelVisual),
                         [](const ::testing::TestParamInfo<Gone>& p) {
                           switch (p.param) {
                             case Gone::Controller: return "Controller";
                             case Gone::Agent: return "Agent";
                             case Gone::Body: return "Body";
                             case Gone::Surface: return "Surface";
                             case Gone::Target: return "Target";
                             case Gone::WheelVisual: return "WheelVisual";
                           }
                           return "?";
                         });

}  // namespace
}  // namespace engine::test
