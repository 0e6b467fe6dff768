// The broadphase's parts: static objects as wide as a town, kept beside its trees, which
// bodies land on, triggers enter, rays and spheres find, and which let go of what rested on
// them when they leave (a batch that grows to a town's width joins them); and triggers in
// trees of their own, which meet each other and the rest as before.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/broadphase.h"
#include "engine/physics/static_batch.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

TEST_F(PhysicsTest, TownWideGroundsAndBatchesMeetBodiesTriggersRaysAndSpheres) {
  const auto& broadphase = static_cast<const physics_internal::Broadphase&>(*world.bulletWorld().getBroadphase());
  SceneObject& ground = StaticBox("ground", {0, -0.5f, 0}, {400, 1, 400}, "Ground");
  // Houses at both ends of the town: the batch grows wide as they join it one by one.
  SceneObject& town = Object("town", {0, 0, 0});
  town.AddComponent<StaticBatch>();
  for (float x : {-120.0f, 0.0f, 120.0f}) {
    SceneObject& house = Object(x > 0 ? "east house" : x < 0 ? "west house" : "house", {x, 2, 40}, &town);
    house.AddComponent<BoxCollider>().size = {6, 4, 6};
  }
  StaticBox("kiosk", {10, 1, 10}, {2, 2, 2});  // small: stays in a tree
  Step();
  EXPECT_EQ(broadphase.wideCount(), 2);

  Rigidbody& box = DynamicBox("box", {30, 2, -30}, {1, 1, 1}, 1, true);
  Rigidbody& crate = DynamicBox("crate", {120, 6, 40}, {1, 1, 1}, 1, true);
  Record(box.object());
  Record(crate.object());
  SceneObject& rocket = Object("rocket", {-120, 8, 40});
  rocket.AddComponent<Rigidbody>().SetKinematic(true);
  Object("nose", {0, 0, 0}, &rocket).AddComponent<SphereCollider>().SetTrigger(true);
  Record(rocket);
  // Triggers have trees of their own; they meet each other and the solid objects all the same.
  Object("beacon", {-120, 6, 40}).AddComponent<SphereCollider>().SetTrigger(true);
  Step();
  EXPECT_EQ(broadphase.triggerCount(), 2);
  for (int i = 0; i < 100; ++i) {
    if (rocket.transform().position().y > 3) rocket.transform().Translate({0, -0.1f, 0});
    Step();
  }
  EXPECT_EQ(log, (Log{"rocket entered beacon", "box hit ground", "crate hit east house", "rocket entered west house"}));
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(crate.transform().position().y, 4.5f, 0.05f);

  RaycastHit hit;
  for (glm::vec3 at : {glm::vec3(150, 10, -150), glm::vec3(-60, 10, 90)}) {
    ASSERT_TRUE(Physics::Raycast(at, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.object, &ground);
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
  }
  ASSERT_TRUE(Physics::Raycast({122, 10, 40}, {0, -1, 0}, hit, 20, 1u << 0));
  EXPECT_EQ(hit.object->name, "east house");
  EXPECT_NEAR(hit.distance, 6, 1e-4f);
  const auto near = Physics::OverlapSphere({-150, 0.2f, 150}, 0.5f, Physics::AllLayers, QueryTriggers::Ignore);
  EXPECT_EQ(near, (std::vector<Collider*>{ground.GetComponent<Collider>()}));

  // Gone, the ground lets the box fall, and the town is what is left beside the trees.
  ground.SetActive(false);
  Step(50);
  EXPECT_LT(box.transform().position().y, -1);
  EXPECT_NEAR(crate.transform().position().y, 4.5f, 0.05f);
  EXPECT_EQ(broadphase.wideCount(), 1);
  EXPECT_FALSE(Physics::Raycast({150, 10, -150}, {0, -1, 0}, hit, 20));
}

}  // namespace
}  // namespace engine::test
