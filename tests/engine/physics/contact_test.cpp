// Contact and trigger enter events: when they fire, what they carry, who hears them.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

// The vehicle package's collision strength: a horizontal hit counts, a landing does not.
float Strength(const Collision& c, glm::vec3 up) {
  glm::vec3 n = c.contacts.front().normal;
  return std::abs(glm::dot(c.relativeVelocity, n)) * (1 - std::abs(glm::dot(up, n)));
}

TEST_F(PhysicsTest, ATriggerEntryFiresOnceAndAgainOnlyAfterLeaving) {
  SceneObject& gate = StaticBox("gate", {0, 0, 0}, {2, 2, 2});
  gate.GetComponent<BoxCollider>()->SetTrigger(true);
  Record(gate);
  // A walker moved by code, like a passer-by: a kinematic body with a capsule.
  SceneObject& walker = Object("walker", {-5, 0, 0});
  walker.AddComponent<Rigidbody>().SetKinematic(true);
  walker.AddComponent<CapsuleCollider>();
  Record(walker);

  auto walk = [&](float from, float to) {
    for (int i = 0; i <= 20; ++i) {
      walker.transform().SetPosition({from + (to - from) * i / 20.0f, 0, 0});
      Step();
    }
  };
  walk(-5, 0);  // in, and staying in
  Step(10);
  EXPECT_EQ(log, (Log{"gate entered walker", "walker entered gate"}));
  walk(0, 5);   // out
  walk(5, 0);   // in again
  EXPECT_EQ(log, (Log{"gate entered walker", "walker entered gate", "gate entered walker", "walker entered gate"}));
  // A trigger passes through: the walker is where it was put, nothing pushed it.
  EXPECT_EQ(walker.transform().position(), glm::vec3(0, 0, 0));
}

TEST_F(PhysicsTest, ATriggerRidingOnABodyMeetsStaticGround) {
  // Like the rocket: a kinematic body flown by code with a trigger, reaching the road.
  StaticBox("road", {0, -0.5f, 0}, {20, 1, 20}, "Road");
  SceneObject& rocket = Object("rocket", {0, 5, 0});
  rocket.AddComponent<Rigidbody>().SetKinematic(true);
  Object("nose", {0, 0, 0.5f}, &rocket).AddComponent<SphereCollider>().SetTrigger(true);
  Record(rocket);
  for (int i = 0; i < 30 && log.empty(); ++i) {
    rocket.transform().Translate({0, -0.25f, 0});
    Step();
  }
  // The body's object hears of its child's trigger, with the road as the other side.
  EXPECT_EQ(log, (Log{"rocket entered road"}));
  EXPECT_NEAR(rocket.transform().position().y, 0.5f, 0.26f);
}

TEST_F(PhysicsTest, HeadOnHitAndLandingGiveRelativeVelocityAndNormal) {
  // Head-on: a car hovering at 12 m/s (0.24 m a step) into a wall, placed so that a step
  // begins with the car 10 cm into it or 1 cm short of it (Bullet then sees it a step later).
  struct Case {
    const char* name;
    float gap;         // between car and wall when the step begins
    float separation;  // at the first contact reported
  };
  const Case cases[] = {
      {"overlapping", -0.1f, -0.1f},
      {"just short", 0.01f, 0.01f - 0.24f},
  };
  const glm::vec3 up(0, 1, 0);
  int lane = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float z = 20.0f * lane++;
    SceneObject& wall = StaticBox("wall", {1 + 30 * 0.24f + c.gap + 0.5f, 1, z}, {1, 2, 10});
    Recorder& wallLog = Record(wall);
    Rigidbody& car = DynamicBox("car", {0, 1.5f, z}, {2, 1, 4}, 1500);
    Recorder& carLog = Record(car.object());
    car.SetVelocity({12, 0, 0});
    for (int i = 0; i < 40 && carLog.collisions.empty(); ++i) Step();

    ASSERT_EQ(carLog.collisions.size(), 1u);
    const Collision& hit = carLog.collisions[0];
    EXPECT_EQ(hit.object, &wall);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.thisCollider, car.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.contacts.front().normal.x, -1, 1e-3f);  // pushes the car back
    EXPECT_NEAR(hit.contacts.front().separation, c.separation, 2e-3f);
    // From before the step: the car is stopped after it, but the hit counts in full.
    EXPECT_NEAR(hit.relativeVelocity.x, -12, 1e-3f);
    EXPECT_NEAR(Strength(hit, up), 12, 1e-2f);
    EXPECT_LT(car.velocity().x, 1);
    // The wall hears the mirror image.
    ASSERT_EQ(wallLog.collisions.size(), 1u);
    EXPECT_EQ(wallLog.collisions[0].rigidbody, &car);
    EXPECT_NEAR(wallLog.collisions[0].contacts.front().normal.x, 1, 1e-3f);
    EXPECT_NEAR(wallLog.collisions[0].relativeVelocity.x, 12, 1e-3f);
  }

  // Landing: falling flat from 5 m onto the ground.
  StaticBox("ground", {0, -0.5f, 0}, {100, 1, 100}, "Ground");
  Rigidbody& faller = DynamicBox("faller", {-20, 5.5f, 0}, {2, 1, 4}, 1500, true);
  Recorder& fallLog = Record(faller.object());
  for (int i = 0; i < 100 && fallLog.collisions.empty(); ++i) Step();
  ASSERT_EQ(fallLog.collisions.size(), 1u);
  const Collision& landing = fallLog.collisions[0];
  EXPECT_NEAR(landing.contacts.front().normal.y, 1, 1e-3f);
  EXPECT_NEAR(landing.relativeVelocity.y, std::sqrt(2 * 9.81f * 5), 0.3f);
  EXPECT_NEAR(Strength(landing, up), 0, 1e-2f);
  for (const ContactPoint& p : landing.contacts) EXPECT_NEAR(p.point.y, 0, 0.2f);
  // Resting, or lifted 1 cm, it still touches; lifted clear, it lands anew.
  Step(20);
  faller.transform().Translate({0, 0.01f, 0});
  Step(20);
  EXPECT_EQ(fallLog.collisions.size(), 1u);
  faller.transform().Translate({0, 0.5f, 0});
  Step(30);
  EXPECT_EQ(fallLog.collisions.size(), 2u);
}

TEST_F(PhysicsTest, ContactsOfAChildColliderReachTheBodyAndKeepIdOrder) {
  SceneObject& ground = StaticBox("ground", {0, -0.5f, 0}, {100, 1, 100}, "Ground");
  Record(ground);
  // Three bodies landing in the same step; the middle one's collider is on a child.
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = Object("body" + std::to_string(i), {i * 3.0f, 1.0f, 0});
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    SceneObject& shape = i == 1 ? Object("child", {0, 0, 0}, &o) : o;
    shape.AddComponent<BoxCollider>();
    Record(o);
    if (&shape != &o) Record(shape);
    bodies.push_back(&rb);
  }
  Step(50);
  // Each pair in id order; a child's collider is heard on its object, then on its body's.
  EXPECT_EQ(log, (Log{"ground hit body0", "body0 hit ground", "ground hit child", "child hit ground",
                      "body1 hit ground", "ground hit body2", "body2 hit ground"}));
  const Recorder* body1 = bodies[1]->GetComponent<Recorder>();
  ASSERT_EQ(body1->collisions.size(), 1u);
  EXPECT_EQ(body1->collisions[0].thisCollider->object().name, "child");
}

// Deactivates its object when it hears of a trigger.
struct Leaver : Component {
  int heard = 0;
  void OnTriggerEnter(Collider&) override {
    ++heard;
    object().SetActive(false);
  }
};

TEST_F(PhysicsTest, ComponentsGoneInAnEarlierHandlerHearNothingMore) {
  SceneObject& zoneA = StaticBox("zone a", {0, 0, 0}, glm::vec3(1));
  SceneObject& zoneB = StaticBox("zone b", {0, 0, 0.5f}, glm::vec3(1));
  zoneA.GetComponent<BoxCollider>()->SetTrigger(true);
  zoneB.GetComponent<BoxCollider>()->SetTrigger(true);
  Record(zoneB);
  SceneObject& ball = Object("ball", {0, 5, 0});
  ball.AddComponent<Rigidbody>().SetKinematic(true);
  ball.AddComponent<SphereCollider>();
  Leaver& leaver = ball.AddComponent<Leaver>();
  Recorder& after = Record(ball);
  ball.transform().SetPosition({0, 0, 0.25f});  // into both zones at once
  Step();
  // The first pair deactivates the ball: its recorder hears nothing, zone b's pair is void.
  EXPECT_EQ(leaver.heard, 1);
  EXPECT_TRUE(after.collisions.empty());
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(world.objectCount(), 2);
  // Back, it enters again.
  ball.SetActive(true);
  Step();
  EXPECT_EQ(leaver.heard, 2);
}

}  // namespace
}  // namespace engine::test
