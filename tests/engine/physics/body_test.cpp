// Bodies: kinematic switching, explosion impulses, compounds, destruction, the matrix.
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

TEST_F(PhysicsTest, AKinematicBodyFollowsItsTransformPushesAndFallsOnceSwitchedOff) {
  StaticBox("ground", {0, -0.5f, 0}, {100, 1, 100}, "Ground");
  Rigidbody& crate = DynamicBox("crate", {3, 0.5f, 0}, glm::vec3(1), 1, true);
  Rigidbody& mover = DynamicBox("mover", {0, 0.6f, 0}, {1, 1, 1}, 1, true);
  mover.SetKinematic(true);
  Step(10);
  EXPECT_NEAR(mover.position().y, 0.6f, 1e-6f);  // no gravity on a kinematic body
  EXPECT_NEAR(crate.position().x, 3, 1e-3f);     // at rest on the ground

  // Driven through the crate at 5 m/s: the crate is pushed ahead of it.
  for (int i = 1; i <= 50; ++i) {
    mover.transform().SetPosition({i * 0.1f, 0.6f, 0});
    Step();
    EXPECT_NEAR(mover.position().x, i * 0.1f, 1e-6f);
  }
  EXPECT_GT(crate.position().x, 5.4f);
  EXPECT_EQ(mover.velocity(), glm::vec3(0.0f));  // a kinematic body has only what was set on it

  // Switched off, it falls to the ground, starting with the velocity set while kinematic.
  mover.SetVelocity({0, 0, 2});
  mover.SetKinematic(false);
  EXPECT_EQ(mover.velocity(), glm::vec3(0, 0, 2));
  Step(50);
  EXPECT_NEAR(mover.position().y, 0.5f, 0.02f);
  EXPECT_GT(mover.position().z, 0.5f);
  // And on again, it stays where it is put.
  mover.SetKinematic(true);
  mover.transform().SetPosition({-5, 3, 0});
  Step(20);
  EXPECT_EQ(mover.position(), glm::vec3(-5, 3, 0));
}

TEST_F(PhysicsTest, ExplosionImpulseFallsOffToTheRadiusEdge) {
  struct Case {
    const char* name;
    float distance;  // along +x from the centre
    float speed;     // expected, force 100 on 2 kg with radius 5
  };
  const Case cases[] = {
      {"at the centre's side", 0.5f, 45},
      {"half way", 2.5f, 25},
      {"just inside", 4.99f, 0.1f},
      {"at the radius", 5, 0},
      {"just outside", 5.01f, 0},
      {"far", 50, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float lane = 10.0f * n++;
    Rigidbody& rb = DynamicBox(c.name, {c.distance, 0, lane}, glm::vec3(0.2f), 2);
    rb.AddExplosionForce(100, {0, 0, lane}, 5, 0, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(rb.velocity()), c.speed, 1e-3f);
    if (c.speed > 0) {
      EXPECT_NEAR(glm::normalize(rb.velocity()).x, 1, 1e-5f);
    }
  }
  // The upwards modifier lowers the centre: the push lifts, with the falloff unchanged.
  Rigidbody& up = DynamicBox("up", {3, 0, -10}, glm::vec3(0.2f), 2);
  up.AddExplosionForce(100, {0, 0, -10}, 5, 3, ForceMode::Impulse);
  glm::vec3 v = up.velocity();
  EXPECT_NEAR(glm::length(v), 20, 1e-3f);
  EXPECT_NEAR(v.x, v.y, 1e-3f);  // centre 3 below, body 3 along: 45 degrees up
  // As a force it acts over the next step.
  Rigidbody& slow = DynamicBox("slow", {2.5f, 0, -20}, glm::vec3(0.2f), 2);
  slow.AddExplosionForce(100, {0, 0, -20}, 5);
  EXPECT_EQ(slow.velocity(), glm::vec3(0.0f));
  Step();
  EXPECT_NEAR(slow.velocity().x, 50 * kStep / 2, 1e-3f);
}

TEST_F(PhysicsTest, ChildCollidersFormOneBodyThatFallsAsAWhole) {
  StaticBox("ground", {0, -0.5f, 0}, {100, 1, 100}, "Ground");
  SceneObject& car = Object("car", {0, 3, 0});
  Rigidbody& rb = car.AddComponent<Rigidbody>();
  rb.mass = 1500;
  SceneObject& left = Object("left", {-1, 0, 0}, &car);
  left.AddComponent<BoxCollider>().size = {1, 1, 4};
  SceneObject& right = Object("right", {1.5f, 0, 0}, &car);
  right.AddComponent<BoxCollider>().size = {2, 1, 4};  // twice the volume
  Step();
  // The centre of mass weighs the colliders by volume.
  EXPECT_NEAR(rb.centerOfMass().x, (-1 + 2 * 1.5f) / 3, 1e-5f);

  Step(150);
  // Resting on both boxes, level: the children rode along with the body.
  EXPECT_NEAR(car.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(left.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(right.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::dot(car.transform().up(), glm::vec3(0, 1, 0)), 1, 1e-4f);

  // A lowered centre of mass keeps the pose; the body does not jump.
  rb.SetCenterOfMass({0, -0.4f, 0});
  EXPECT_EQ(rb.centerOfMass(), glm::vec3(0, -0.4f, 0));
  Step(10);
  EXPECT_NEAR(car.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(rb.worldCenterOfMass().y, 0.1f, 0.02f);

  // A child that is disabled leaves the body; the rest stands on alone.
  left.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({-1, 5, 0}, {0, -1, 0}, 4.2f));
  EXPECT_TRUE(Physics::Raycast({1.5f, 5, 0}, {0, -1, 0}, 4.2f));
}

TEST_F(PhysicsTest, ABodyDisabledLeavesItsCollidersStaticAndReEnabledTakesThemBack) {
  SceneObject& crate = Object("crate", {0, 5, 0});
  crate.AddComponent<BoxCollider>();
  Rigidbody& rb = crate.AddComponent<Rigidbody>();
  ASSERT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
  rb.SetEnabled(false);
  EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  Step(10);
  EXPECT_EQ(crate.transform().position(), glm::vec3(0, 5, 0));  // static now
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
  rb.SetEnabled(true);
  Step(10);
  EXPECT_LT(crate.transform().position().y, 5);
  EXPECT_EQ(world.objectCount(), 1);
}

TEST_F(PhysicsTest, ASleepingBodyFallsWhenItsGroundGoesOrMoves) {
  SceneObject& ground = StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10}, "Ground");
  Rigidbody& crate = DynamicBox("crate", {0, 0.5f, 0}, glm::vec3(1), 1, true);
  Step(200);
  ASSERT_TRUE(crate.IsSleeping());
  ground.transform().SetPosition({0, -1.5f, 0});  // lowered by code
  Step(30);
  EXPECT_NEAR(crate.position().y, -0.5f, 0.02f);
  Step(200);
  ASSERT_TRUE(crate.IsSleeping());
  ground.GetComponent<BoxCollider>()->SetEnabled(false);
  Step(30);
  EXPECT_LT(crate.position().y, -2);
}

TEST_F(PhysicsTest, ABodysColliderTurnedTriggerAndBack) {
  // Like a pile of trash: kinematic triggers until a car comes, then loose and solid.
  StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10}, "Ground");
  Rigidbody& piece = DynamicBox("piece", {0, 0.52f, 0}, glm::vec3(1), 1, true);  // clear of the ground
  piece.SetKinematic(true);
  auto* box = piece.GetComponent<BoxCollider>();
  box->SetTrigger(true);
  Record(piece.object());
  SceneObject& car = Object("car", {-5, 0.5f, 0});
  car.AddComponent<BoxCollider>();
  Rigidbody& carBody = car.AddComponent<Rigidbody>();
  carBody.SetKinematic(true);
  for (int i = 0; i < 40 && log.empty(); ++i) {
    car.transform().Translate({0.25f, 0, 0});
    Step();
  }
  ASSERT_EQ(log, (std::vector<std::string>{"piece entered car"}));
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.2f));  // rays pass triggers
  box->SetTrigger(false);
  piece.SetKinematic(false);
  piece.AddForce({0, 5, 0}, ForceMode::VelocityChange);
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.2f));
  Step(100);
  EXPECT_NEAR(piece.position().y, 0.5f, 0.02f);  // back down, standing on the ground
}

TEST_F(PhysicsTest, AFigureOfTriggersIsWhereItWasPutWhenACarComesAndWhenItFalls) {
  // Like a passer-by: a kinematic body whose only collider is a trigger, walked by code.
  StaticBox("ground", {0, -0.5f, 0}, {100, 1, 100}, "Ground");
  Rigidbody& figure = DynamicBox("figure", {0, 1, 0}, {0.5f, 1, 0.5f}, 1, true);
  figure.SetKinematic(true);
  figure.GetComponent<BoxCollider>()->SetTrigger(true);
  Record(figure.object());
  Step();
  for (int i = 1; i <= 40; ++i) {
    figure.transform().SetPosition({0.05f * static_cast<float>(i), 1, 0});
    Step();
  }
  EXPECT_NEAR(figure.worldCenterOfMass().x, 2, 1e-5f);
  // Edited while kinematic, taken once it is dynamic.
  figure.drag = 3;

  // A car stopping just short of where the figure started touches nothing; one reaching
  // where it is now enters it.
  Rigidbody& car = DynamicBox("car", {-3, 1, 0}, {2, 1, 1});
  car.SetVelocity({5, 0, 0});
  Step(10);
  EXPECT_TRUE(log.empty()) << "met at x " << car.position().x;
  for (int i = 0; i < 40 && log.empty(); ++i) Step();
  ASSERT_EQ(log, (std::vector<std::string>{"figure entered car"}));
  EXPECT_GT(car.position().x, 2 - 1.25f - 0.15f);

  // Let go where it stands, thrown sideways: drag 3 slows it to about a twentieth in a second.
  figure.SetKinematic(false);
  figure.SetVelocity({0, 0, 4});
  Step();
  EXPECT_NEAR(figure.position().x, 2, 0.05f);
  Step(49);
  EXPECT_NEAR(figure.velocity().z, 4 * std::exp(-3.0f), 0.1f);
}

TEST_F(PhysicsTest, AKinematicBodyThatStoppedGivesNewContactsNoSpeedOfItsOwn) {
  Rigidbody& platform = DynamicBox("platform", {0, 0, 0}, {1, 1, 1});
  platform.SetKinematic(true);
  Recorder& seen = Record(platform.object());
  Step();
  for (int i = 1; i <= 10; ++i) {
    platform.transform().SetPosition({0, 0, 0.1f * static_cast<float>(i)});  // 5 m/s along z
    Step();
  }
  Step(10);  // standing
  Rigidbody& ball = DynamicBox("ball", {-3, 0, 1}, glm::vec3(0.5f));
  ball.SetVelocity({2, 0, 0});
  for (int i = 0; i < 100 && seen.collisions.empty(); ++i) Step();
  ASSERT_EQ(seen.collisions.size(), 1u);
  EXPECT_NEAR(seen.collisions[0].relativeVelocity.x, 2, 1e-3f);
  EXPECT_NEAR(seen.collisions[0].relativeVelocity.z, 0, 1e-3f);
}

TEST_F(PhysicsTest, AKinematicBodyMovedALittleIsHitWhereItIsNotWhereItWas) {
  // Moves within the room its broadphase bounds leave are not retold to the broadphase;
  // small steps that add up to more than that room are.
  Rigidbody& box = DynamicBox("box", {0, 0, 0}, {1, 1, 1});
  box.SetKinematic(true);
  Step();
  for (int i = 1; i <= 30; ++i) {
    box.transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.1f * static_cast<float>(i) + 0.45f, 5, 0}, {0, -1, 0}, hit, 10)) << i;
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0.1f * static_cast<float>(i) - 0.55f, 5, 0}, {0, -1, 0}, 10)) << i;
  }
}

// Destroys its own object in Update; LateUpdate of a watcher looks for it in the same frame.
struct SelfDestruct : Component {
  void Update() override { engine().Destroy(object()); }
};
struct Watcher : Component {
  std::vector<bool> seen;
  void LateUpdate() override { seen.push_back(Physics::Raycast({0, 10, 0}, {0, -1, 0})); }
};

TEST_F(PhysicsTest, ADestroyedObjectLeavesTheWorldAtTheEndOfTheFrame) {
  Object("watcher", {0, 0, 0}).AddComponent<Watcher>();
  SceneObject& car = Object("car", {0, 0, 0});
  car.AddComponent<Rigidbody>().SetKinematic(true);
  Object("shell", {0, 0, 0}, &car).AddComponent<BoxCollider>();
  Step();
  EXPECT_EQ(world.objectCount(), 1);
  car.AddComponent<SelfDestruct>();
  Step();
  Step();
  auto* watcher = engine.FindObjectOfType<Watcher>();
  EXPECT_EQ(watcher->seen, (std::vector<bool>{true, true, false}));  // gone after the frame it was destroyed in
  EXPECT_EQ(world.objectCount(), 0);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughAndRaiseNothing) {
  const int car = Layers::NameToLayer("Car");
  Physics::IgnoreLayerCollision(car, car);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(car, car));
  Rigidbody& a = DynamicBox("a", {0, 0, 0}, glm::vec3(1));
  Rigidbody& b = DynamicBox("b", {3, 0, 0}, glm::vec3(1));
  SceneObject& wall = StaticBox("wall", {-3, 0, 0}, glm::vec3(1));
  a.object().SetLayer(car);
  b.object().SetLayer(car);
  Record(a.object());
  Record(b.object());
  a.SetVelocity({10, 0, 0});
  Step(20);
  EXPECT_GT(a.position().x, 3.5f);  // through b
  EXPECT_TRUE(log.empty());
  // Back on: they collide again, through the change made after they joined.
  Physics::IgnoreLayerCollision(car, car, false);
  a.transform().SetPosition({0, 0, 0});
  a.SetVelocity({10, 0, 0});
  Step(20);
  EXPECT_EQ(log, (std::vector<std::string>{"a hit b", "b hit a"}));
  (void)wall;
}

}  // namespace
}  // namespace engine::test
