// The vehicle base and the registry: distance damage, collision damage, the shot effect, the
// explosion and the police slots.
#include "engine/vehicle/car_controller.h"
#include "game/vehicles/bullet.h"
#include "tests/game/chase_fixture.h"

namespace pursuit {
namespace {

using testing::ChaseTest;

class CarTest : public ChaseTest {};

// Between 1 and 30 the damage falls in a straight line by 0.1 per unit of distance: at 15 it is 3
// - 0.1 * 14 = 1.6, and at 30 it is 3 - 2.9 = 0.1. Nearer than 1 and farther than 30 the end
// values hold. DamageOut then multiplies the result.
TEST_F(CarTest, DistanceDamageFallsFromThreeCloseUpToATenthAtTheLeashAndBeyond) {
  PoliceCar& cop = Cop({0, 1, 0});
  struct Case {
    float distance, damage;
  };
  for (Case c : {Case{0, 3.0f}, {0.5f, 3.0f}, {1, 3.0f}, {15, 1.6f}, {30, 0.1f}, {300, 0.1f}})
    EXPECT_NEAR(cop.DistanceDamage(c.distance), c.damage, 1e-5f) << "at " << c.distance;
  cop.DamageOut = 2;
  EXPECT_NEAR(cop.DistanceDamage(0.5f), 6.0f, 1e-5f);
}

TEST_F(CarTest, OneCollisionAFrameCostsItsStrengthTimesTheMultiplierAndTheLaterOneWins) {
  PoliceCar& cop = Vehicle<PoliceCar>({0, 1, 0}, [](PoliceCar&, engine::SceneObject& o) {
    o.AddComponent<engine::CarController>();
  });
  Frames(1);
  ASSERT_EQ(cop.Health, 100);
  // The car polls this field once a frame: a strength of 2 costs 10 health, so the multiplier here
  // is 5. Clearing it after the read keeps one collision from costing health again on the next
  // frame.
  cop.carController->damage = 2;
  Frames(1);
  EXPECT_FLOAT_EQ(cop.Health, 90);
  EXPECT_EQ(cop.carController->damage, 0) << "read and cleared";
  cop.carController->damage = 3;  // two collisions between two frames
  // The field holds one value, so the second write replaces the 3: the loss is 1 * 5 = 5, not 20
  // for both.
  cop.carController->damage = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(cop.Health, 85);
}

// Gives the shell a bullet template and builds a robber with two hands. The templates live in a
// static registry, so TearDown clears them before another test adds its own.
class ShotTest : public ChaseTest {
 protected:
  void SetUp() override {
    shell->bullet = &engine::Templates::Add("test_bullet", [](engine::Scene& s, engine::Transform* parent) -> engine::SceneObject& {
      engine::SceneObject& o = s.CreateObject("Bullet", parent);
      o.AddComponent<Bullet>();
      return o;
    });
    robber = &Vehicle<RobberCar>({0, 1, 0}, [](RobberCar& r, engine::SceneObject& o) { AddHands(r, o); });
    Frames(1);
  }
  void TearDown() override { engine::Templates::Clear(); }
  glm::vec3 LeftHandForward() const { return robber->leftHand->transform().forward(); }
  glm::vec3 RightHandForward() const { return robber->rightHand->transform().forward(); }

  RobberCar* robber = nullptr;
};

TEST_F(ShotTest, ATargetAtEqualDistanceIsShotFromTheRightHandAndANearerOneFromItsSide) {
  // With x = 0 the car is on the robber's middle line, which makes the two hand distances equal
  // and tests the tie. The later move to x = -8 brings it nearer the left hand.
  PoliceCar& cop = Cop({0, 1, -10});  // straight behind: as far from both hands
  Frames(1);
  robber->shootTarget = &cop;
  glm::vec3 left = LeftHandForward(), right = RightHandForward();
  robber->ShootEffect();
  EXPECT_EQ(LeftHandForward(), left) << "the left hand did not move";
  EXPECT_NE(RightHandForward(), right);
  // The bullet is counted after a further frame, not straight after ShootEffect.
  Frames(1);
  EXPECT_EQ(Count("Bullet"), 1);
  // The bullet leaves the right muzzle.
  EXPECT_GT(level->roots().back()->transform().position().x, 0.5f);

  cop.transform().SetPosition({-8, 1, -10});
  robber->ShootEffect();
  EXPECT_NE(LeftHandForward(), left);
}

TEST_F(ShotTest, NoShotIsFiredWithoutPoliceThoughTheDamageTickGoesOn) {
  PoliceCar& cop = Cop({3, 1, -6});
  Frames(1);
  robber->shootTarget = &cop;
  // The police car still exists and is still the target; just the counter is set to 0. This shows
  // that the shot depends on CopsCount and not on shootTarget alone.
  Car::CopsCount = 0;
  robber->ShootEffect();
  Frames(1);
  EXPECT_EQ(Count("Bullet"), 0);
  Car::CopsCount = 1;
  robber->ShootEffect();
  Frames(1);
  EXPECT_EQ(Count("Bullet"), 1);
}

TEST_F(CarTest, AnExplosionHurtsOnlyInsideItsRadius) {
  PoliceCar& cop = Cop({10, 1, 0});
  Frames(1);
  // The car is exactly 10 from the centre, and the radius itself is outside. Shifting the centre
  // by 0.5 leaves 9.5, so the next call costs the full 30.
  cop.Explode(30, 500, {0, 1, 0}, 10, 1);
  EXPECT_EQ(cop.Health, 100) << "exactly at the radius";
  cop.Explode(30, 500, {0.5f, 1, 0}, 10, 1);
  EXPECT_EQ(cop.Health, 70);
}

// Slots follow the life of the object, not of the chase: a removed car keeps its index until its
// object is gone, so the wait goes just past 10 s. The third car then reuses slot 0 while the
// second keeps slot 1, and MaxCopsCount, the number of slots in use so far, stays at 2. The fourth
// finds no gap and takes index 2.
TEST_F(CarTest, ADestroyedPoliceCarFreesItsSlotForTheNextOne) {
  Robber();
  PoliceCar& first = Cop({0, 1, -6});
  PoliceCar& second = Cop({3, 1, -6});
  Frames(1);
  EXPECT_EQ(first.index, 0);
  EXPECT_EQ(second.index, 1);
  EXPECT_EQ(Car::MaxCopsCount, 2);
  first.RemoveCop();
  Seconds(10.1f);
  EXPECT_EQ(Car::Cops[0], nullptr) << "gone 10 s after its removal";
  PoliceCar& third = Cop({-3, 1, -6});
  Frames(1);
  EXPECT_EQ(third.index, 0);
  EXPECT_EQ(Car::MaxCopsCount, 2);
  PoliceCar& fourth = Cop({-3, 1, -12});
  Frames(1);
  EXPECT_EQ(fourth.index, 2) << "all used slots taken: the table grows";
  EXPECT_EQ(Car::MaxCopsCount, 3);
}

}  // namespace
}  // namespace pursuit
