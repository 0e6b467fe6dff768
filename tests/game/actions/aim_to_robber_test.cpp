// The component that turns its object to face the robber's driver, upright.
#include "game/actions/aim_to_robber.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "tests/game/chase_fixture.h"

namespace pursuit {
namespace {

using testing::ChaseTest;

class AimToRobberTest : public ChaseTest {
 protected:
  AimToRobber& Aimer(glm::vec3 at) {
    engine::SceneObject& o = level->CreateObject("Aimer");
    o.transform().SetPosition(at);
    o.transform().SetRotation(engine::Euler(30, 70, 20));  // tilted, to show it comes upright
    return o.AddComponent<AimToRobber>();
  }
  static void ExpectFacing(const AimToRobber& aimer, glm::vec3 target, const char* where) {
    const engine::Transform& t = aimer.transform();
    const glm::vec3 toTarget = glm::normalize(target - t.position());
    EXPECT_GT(glm::dot(t.forward(), toTarget), 0.9999f) << where;
    EXPECT_NEAR(t.right().y, 0, 1e-5f) << where << ": world up stays its up";
    EXPECT_GT(t.up().y, 0) << where;
  }
};

TEST_F(AimToRobberTest, ItFacesTheRobbersDriverUprightAndFollowsHim) {
  RobberCar& robber = Vehicle<RobberCar>({0, 1, 0}, AddFigure);
  AimToRobber& aimer = Aimer({12, 6, -9});
  Frames(1);
  ASSERT_EQ(Car::Robber.Get(), &robber);
  aimer.SetAimToRobber();
  ExpectFacing(aimer, robber.anim->transform().position(), "first call");
  // The driver, not the car's centre: the figure sits to one side of it.
  EXPECT_LT(glm::dot(aimer.transform().forward(), glm::normalize(robber.transform().position() - glm::vec3(12, 6, -9))),
            0.99999f);

  robber.transform().SetPosition({-20, 1, 30});
  aimer.SetAimToRobber();
  ExpectFacing(aimer, robber.anim->transform().position(), "after the robber moved");
}

TEST_F(AimToRobberTest, WithoutARobberOrHisDriverItKeepsItsRotation) {
  AimToRobber& aimer = Aimer({12, 6, -9});
  const glm::quat before = aimer.transform().rotation();
  Frames(1);
  aimer.SetAimToRobber();
  EXPECT_EQ(aimer.transform().rotation(), before) << "no robber";

  Robber({0, 1, 0});  // a car without a driver figure
  Frames(1);
  aimer.SetAimToRobber();
  EXPECT_EQ(aimer.transform().rotation(), before) << "a robber without a driver";
}

}  // namespace
}  // namespace pursuit
