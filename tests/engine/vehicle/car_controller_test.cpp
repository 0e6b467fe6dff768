/*
 * Drives one car along a flat, straight road and checks how it settles, accelerates, brakes,
 * coasts, steers and registers hits. A test writes the car's controls directly or through Drive,
 * advances the engine with Step or Seconds, then reads speed, steering angle, wheel contacts or
 * damage. The car's AI driver gets no route or target here, so the controls stay as the test left
 * them. The hit tests add a wall and an effect template whose copies record where they appeared.
 */
#include <cmath>

#include "engine/physics/collision.h"
#include "engine/scene/templates.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace engine::test {
namespace {

// A straight road 10 m wide along +z, from z = -20 to z = 480.
class CarTest : public VehicleTest {
 protected:
  CarTest() {
    Roads r;
    r.Add({-5, -20, 5, 480});
    BuildRoads(r);
  }
};

TEST_F(CarTest, SettlesOnItsWheelsAtRest) {
  TestCar c = Car("Car", {0, 0.5f, 0});
  Seconds(2);
  EXPECT_EQ(c.car->wheelsOnGround(), 4);
  EXPECT_NEAR(c.position().y, 0.15f, 0.08f);
  const glm::vec3 settled = c.position();
  Seconds(1);
  EXPECT_LT(glm::distance(c.position(), settled), 0.002f);
  EXPECT_GT(c.object->transform().up().y, 0.999f);
  // The wheel visuals sit on the road under their mounts.
  const glm::vec3 wheel = c.car->wheels[0].visual->transform().position();
  // The road's top is at y = 0, so a wheel standing on it has its centre one radius up.
  EXPECT_NEAR(wheel.y, c.car->wheelRadius, 0.05f);
  EXPECT_NEAR(wheel.x, c.position().x + c.car->wheels[0].position.x, 0.01f);
}

TEST_F(CarTest, ThrottleReachesTopSpeedAndFullBrakeStopsEvenWithThrottleHeld) {
  TestCar c = Car("Car", {0, 0.2f, 0});
  c.car->topSpeed = 15;
  c.car->controls.throttle = 1;
  Seconds(10);
  EXPECT_NEAR(c.car->speed(), 15, 0.5f);
  EXPECT_NEAR(c.position().x, 0, 0.2f);
  const float before = c.position().z;
  c.car->controls.brake = 1;  // throttle still 1: the brake must win
  Seconds(4);
  EXPECT_LT(std::abs(c.car->speed()), 0.1f);
  // 12000 N on 1200 kg: about 10 m/s², some 11 m from 15 m/s; grip may lengthen it.
  EXPECT_LT(c.position().z - before, 20);
  // The lower bound catches a car that stops dead instead of braking.
  EXPECT_GT(c.position().z - before, 8);
}

TEST_F(CarTest, RollingResistanceSlowsACoastingCarAndReverseIsSlow) {
  TestCar c = Car("Car", {0, 0.2f, 0});
  c.car->controls.throttle = 1;
  Seconds(3);
  c.car->controls.throttle = 0;
  // Read before the next step, so it is the speed at which coasting begins.
  const float v0 = c.car->speed();
  Seconds(10);
  // Bullet's wheels alone would roll on at v0.
  const float expected = c.car->rollingResistance * 9.81f * 10;
  // Constant deceleration of coefficient times g over 10 s; a coefficient of 0.01 would cost 0.98
  // m/s. This holds only while the car is still rolling at the end.
  EXPECT_NEAR(v0 - c.car->speed(), expected, expected * 0.3f);
  // Brake to a standstill first, so that the reverse run doesn't start with forward speed.
  c.car->controls.brake = 1;
  Seconds(3);
  c.car->controls.brake = 0;
  c.car->controls.throttle = -1;
  Seconds(6);
  EXPECT_NEAR(c.car->speed(), -c.car->reverseSpeed, 0.5f);
}

TEST_F(CarTest, PositiveSteeringTurnsRightAndLessAtSpeed) {
  TestCar c = Car("Car", {0, 0.2f, 0});
  c.car->controls.throttle = 0.6f;
  c.car->controls.steer = 1;
  // 15 steps are 0.3 s: time for the wheels to swing to nearly full lock while the car is still
  // slow.
  Step(15);
  const float slow = c.car->steerAngle();
  EXPECT_NEAR(slow, c.car->maxSteerAngle, 1.5f);
  Seconds(2);
  EXPECT_GT(c.position().x, 0.5f);  // +x is the car's right
  // Straight wheels for 6 s let the car gain speed before the same full steer is asked for again.
  c.car->controls.steer = 0;
  Seconds(6);
  c.car->controls.steer = 1;
  Step(10);
  EXPECT_LT(c.car->steerAngle(), slow * 0.9f);
}

TEST_F(CarTest, ControlOffIgnoresTheDriverAndHoldsSteerAndBrake) {
  TestCar c = Car("Car", {0, 0.2f, 0});
  c.car->Drive(0.2f, 1, 0);
  Seconds(2);
  // A skid: control off, then full lock written directly.
  c.car->controls.controlEnabled = false;
  c.car->controls.steer = -1;
  c.car->controls.brake = 0.2f;
  // Unlike the call above, this one must leave steer and brake alone; once control is back, the
  // same call sets them to 0.5 and 0.
  c.car->Drive(0.5f, 1, 0);  // the driver keeps trying
  Step(10);
  EXPECT_FLOAT_EQ(c.car->controls.steer, -1);
  EXPECT_FLOAT_EQ(c.car->controls.brake, 0.2f);
  // The held steer still turns the wheels; only the driver's input is shut out.
  EXPECT_LT(c.car->steerAngle(), -10);
  c.car->controls.controlEnabled = true;
  c.car->Drive(0.5f, 1, 0);
  EXPECT_FLOAT_EQ(c.car->controls.steer, 0.5f);
  EXPECT_FLOAT_EQ(c.car->controls.brake, 0);
}

TEST_F(CarTest, EngineOffGivesNoForceButBrakesStillWork) {
  TestCar c = Car("Car", {0, 0.2f, 0});
  c.car->controls.engineEnabled = false;
  c.car->controls.throttle = 1;
  Seconds(2);
  EXPECT_LT(std::abs(c.car->speed()), 0.05f);
  // The throttle is still at 1, so enabling the engine is enough to move off and give the brake
  // something to stop.
  c.car->controls.engineEnabled = true;
  Seconds(3);
  EXPECT_GT(c.car->speed(), 5);
  c.car->controls.engineEnabled = false;
  c.car->controls.brake = 1;
  Seconds(3);
  EXPECT_LT(std::abs(c.car->speed()), 0.1f);
}

// Counts the effect copies and where they were put.
struct Spark : Component {
  // Static, so it outlives each test's engine; without a clear at the start, copies from an
  // earlier case would be counted.
  static inline std::vector<glm::vec3> made;
  void Awake() override { made.push_back(transform().position()); }
};

// One row of the filter table: the middle three fields configure the car, the last two say whether
// a strength and an effect copy are expected.
struct HitCase {
  const char* name;
  bool processDamage;
  bool wallLayerCounts;
  float minDamageForEffect;
  bool damaged;
  bool effect;
};

class CarHitTest : public CarTest, public ::testing::WithParamInterface<HitCase> {};

// Drives at 12 m/s into a wall across the road, and reads the strength the frame it hits.
TEST_P(CarHitTest, HeadOnIntoAWallCountsTheSpeed) {
  const HitCase& k = GetParam();
  Spark::made.clear();
  Template spark("Spark", [](Scene& scene, Transform* parent) -> SceneObject& {
    SceneObject& o = scene.CreateObject("Spark", parent);
    o.AddComponent<Spark>();
    return o;
  });
  Wall({0, 1, 60}, {10, 2, 1});
  TestCar c = Car("Car", {0, 0.2f, 0});
  c.car->topSpeed = 12;
  c.car->processDamage = k.processDamage;
  // ~1u clears bit 0 alone, so every layer but the wall's still counts.
  c.car->damageLayers = k.wallLayerCounts ? Physics::AllLayers : ~1u;  // the wall is on layer 0
  c.car->minDamageForEffect = k.minDamageForEffect;
  c.car->collisionEffect = &spark;
  c.car->controls.throttle = 1;
  float strength = 0, speedBefore = 0;
  // The speed is read before each step because the impact step itself takes it away. The car's box
  // reaches 2.2 m ahead, so it meets the wall's face at 59.5 near z = 57.3; passing 58 means it
  // went through.
  for (int i = 0; i < 600 && strength == 0; ++i) {
    speedBefore = c.car->speed();
    Step();
    strength = c.car->damage;
    if (c.position().z > 58) break;
  }
  Step();
  // The strength may peak one step after the first contact, so the larger reading counts.
  strength = std::max(strength, c.car->damage);
  if (k.damaged) {
    EXPECT_NEAR(strength, speedBefore, speedBefore * 0.15f);
    EXPECT_GT(speedBefore, 10);
  } else {
    EXPECT_EQ(strength, 0);
  }
  // Exactly one copy per crash, even though the car stays pressed against the wall.
  ASSERT_EQ(Spark::made.size(), k.effect ? 1u : 0u);
  if (k.effect) {
    EXPECT_NEAR(Spark::made[0].z, 59.5f, 0.3f);  // the wall's face
    EXPECT_LT(std::abs(Spark::made[0].x), 1.0f);
  }
}

// Each later row changes one setting of the first. A hit near 12 passes the effect threshold of 4
// but not 50, which drops the effect and keeps the damage.
INSTANTIATE_TEST_SUITE_P(Filters, CarHitTest,
                         ::testing::Values(HitCase{"counted", true, true, 4, true, true},
                                           HitCase{"belowEffect", true, true, 50, true, false},
                                           HitCase{"switchedOff", false, true, 4, false, false},
                                           HitCase{"layerFiltered", true, false, 4, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CarTest, ADropOntoTheRoadCountsAlmostNothing) {
  TestCar c = Car("Car", {0, 3, 0});
  // A fall of nearly 3 m ends at roughly 7 m/s, far above this threshold, so a low strength can't
  // come from the landing being too slow to count.
  c.car->minRelativeSpeed = 1;
  float strength = 0;
  for (int i = 0; i < 150; ++i) {
    Step();
    strength = std::max(strength, c.car->damage);
  }
  EXPECT_LT(strength, 0.3f);
  EXPECT_EQ(c.car->wheelsOnGround(), 4);
}

}  // namespace
}  // namespace engine::test
