// Ray casts and sphere overlaps: layers, lengths, triggers, compound bodies, large meshes.
#include <random>
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

constexpr float kNear = 2e-3f;  // Bullet measures rays to about a millimetre

TEST_F(PhysicsTest, RayCastsHonourLayersLengthsAndTriggers) {
  // Along +x from the origin: a trigger at 2, a car at 5 (its face at 4.5), a wall on
  // "Ignore Raycast" at 10, the ground at 20; and far away on the ground's layer, a tower.
  StaticBox("trigger", {2, 0, 0}, glm::vec3(1)).GetComponent<BoxCollider>()->SetTrigger(true);
  StaticBox("car", {5, 0, 0}, glm::vec3(1), "Car");
  SceneObject& wall = StaticBox("wall", {10, 0, 0}, glm::vec3(1));
  wall.SetLayer(Layers::IgnoreRaycast);
  StaticBox("ground", {20, 0, 0}, glm::vec3(1), "Ground");
  StaticBox("tower", {3000, 0, 0}, glm::vec3(2), "Road");

  struct Case {
    const char* name;
    float maxDistance;
    uint32_t mask;
    const char* hit;  // null: nothing
    float distance;
  };
  const uint32_t ground = Layers::Mask({"Ground"});
  const Case cases[] = {
      {"the trigger is passed, the car hit", Physics::Infinity, Physics::DefaultRaycastLayers, "car", 4.5f},
      {"a ray that ends just short of the car", 4.49f, Physics::DefaultRaycastLayers, nullptr, 0},
      {"a ray that just reaches it", 4.51f, Physics::DefaultRaycastLayers, "car", 4.5f},
      {"masked to the ground, through the car", Physics::Infinity, ground, "ground", 19.5f},
      {"the wall is hit only when asked for", Physics::Infinity, 1u << Layers::IgnoreRaycast, "wall", 9.5f},
      {"a layer nobody is on", Physics::Infinity, Layers::Mask({"Water"}), nullptr, 0},
      {"far and unlimited, measured closely", Physics::Infinity, Layers::Mask({"Road"}), "tower", 2999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool found = Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit, c.maxDistance, c.mask);  // direction needs no unit length
    ASSERT_EQ(found, c.hit != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.object->name, c.hit);
    EXPECT_NEAR(hit.distance, c.distance, kNear);
    EXPECT_NEAR(hit.point.x, c.distance, kNear);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
  // Nothing but the tower lies beyond the ground; a zero direction finds nothing.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(PhysicsTest, RayCastsDoNotHitFromInsideAndSeeEveryShape) {
  StaticBox("box", {0, 0, 0}, glm::vec3(2));
  RaycastHit hit;
  // From inside the box: it is not hit, the sphere beyond is.
  SceneObject& ball = Object("ball", {0, 0, 10});
  ball.AddComponent<SphereCollider>().radius = 1.5f;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.object, &ball);
  EXPECT_NEAR(hit.distance, 8.5f, kNear);
  EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, 1}));  // out of the ball's centre

  // A capsule along x, scaled by its object: radius 0.5 × 2, length 4 × 2.
  SceneObject& pill = Object("pill", {0, 0, -20});
  pill.transform().SetLocalScale({2, 2, 2});
  auto& capsule = pill.AddComponent<CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 4;
  capsule.axis = CapsuleCollider::Axis::X;
  ASSERT_TRUE(Physics::Raycast({-10, 0, -20}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 6, kNear);
  ASSERT_TRUE(Physics::Raycast({0, 10, -20}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 9, kNear);

  // A mesh ramp rising along x, turned with its object.
  SceneObject& ramp = Object("ramp", {0, 0, 40});
  ramp.AddComponent<MeshCollider>().SetMesh({{-5, 0, -5}, {5, 5, -5}, {5, 5, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2, 7, 8, 9});
  ASSERT_TRUE(Physics::Raycast({0, 10, 40}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, &ramp);
  EXPECT_NEAR(hit.distance, 7.5f, kNear);
  EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(glm::vec3(-1, 2, 0))), 1, 1e-4f);
  ramp.transform().SetRotation(Euler(0, 180, 0));  // now rising along -x
  ASSERT_TRUE(Physics::Raycast({-4, 10, 40}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 5.5f, kNear);
}

TEST_F(PhysicsTest, RayHitsTheChildColliderOfABodyAndSeesItMove) {
  SceneObject& car = Object("car", {0, 0, 0});
  Rigidbody& rb = car.AddComponent<Rigidbody>();
  rb.useGravity = false;
  car.AddComponent<BoxCollider>().size = {2, 1, 4};
  SceneObject& roof = Object("roof", {0, 1, -0.5f}, &car);
  roof.transform().SetLocalScale({1, 0.5f, 1});
  roof.AddComponent<BoxCollider>().size = {1.6f, 1, 2};  // 0.5 high after scaling: top at 1.25

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, -0.5f}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, &roof);
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_EQ(hit.body(), &car);
  EXPECT_NEAR(hit.distance, 8.75f, kNear);
  ASSERT_TRUE(Physics::Raycast({0, 10, 1.5f}, {0, -1, 0}, hit));  // behind the roof: the body
  EXPECT_EQ(hit.object, &car);

  // Moved by code, between steps: the next query sees it there.
  car.transform().SetPosition({100, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 10, -0.5f}, {0, -1, 0}, hit));
  ASSERT_TRUE(Physics::Raycast({100, 10, -0.5f}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, &roof);
  // A child moved relative to its body reshapes the body.
  roof.transform().SetLocalPosition({0, 3, -0.5f});
  ASSERT_TRUE(Physics::Raycast({100, 10, -0.5f}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 6.75f, kNear);
}

TEST_F(PhysicsTest, ARayForOneLayerSeesABodysPartOnItAsSoonAsThePartMovesOntoIt) {
  // The body on "Car", its roof part on the default layer: a ray for "Road" meets nothing.
  SceneObject& car = Object("car", {0, 0, 0});
  car.SetLayer(Layers::NameToLayer("Car"));
  car.AddComponent<Rigidbody>().SetKinematic(true);
  car.AddComponent<BoxCollider>().size = {2, 1, 4};
  SceneObject& roof = Object("roof", {0, 1, 0}, &car);
  roof.AddComponent<BoxCollider>().size = {1.6f, 0.5f, 2};
  const uint32_t road = Layers::Mask({"Road"});
  Step();
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, road));
  roof.SetLayer(Layers::NameToLayer("Road"));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20, road));
  EXPECT_EQ(hit.object, &roof);
  roof.SetLayer(Layers::Default);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, road));
}

TEST_F(PhysicsTest, SphereOverlapsHonourMasksAndTriggers) {
  SceneObject& ground = StaticBox("ground", {0, -0.5f, 0}, {100, 1, 100}, "Ground");
  SceneObject& near = StaticBox("near car", {2, 1, 0}, {2, 2, 4}, "Car");
  StaticBox("far car", {8, 1, 0}, {2, 2, 4}, "Car");
  SceneObject& zone = StaticBox("zone", {-2, 1, 0}, glm::vec3(1), "Car");
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  // A car that is a body with its collider on a child.
  SceneObject& body = Object("body car", {0, 1, 2.5f});  // its near face 1.5 away
  body.AddComponent<Rigidbody>().SetKinematic(true);
  SceneObject& shell = Object("shell", {0, 0, 0}, &body);
  shell.SetLayer(Layers::NameToLayer("Car"));
  shell.AddComponent<BoxCollider>().size = {2, 2, 2};

  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->object().name);
    return out;
  };
  using Names = std::vector<std::string>;
  const uint32_t cars = Layers::Mask({"Car"});
  // Radius 1.65 around a road point: the near car's face is 1 away, the far one 6.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 0}, 1.65f, cars)), (Names{"near car", "shell"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 0}, 1.65f, cars, QueryTriggers::Collide)),
            (Names{"near car", "zone", "shell"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 0}, 1.65f)), (Names{"ground", "near car", "shell"}));
  // Off the near car's corner (1, 1, -2) by 0.71.
  EXPECT_EQ(names(Physics::OverlapSphere({0.5f, 1, -2.5f}, 0.75f, cars)), (Names{"near car"}));
  EXPECT_TRUE(Physics::OverlapSphere({0.5f, 1, -2.5f}, 0.65f, cars).empty());
  EXPECT_TRUE(Physics::CheckSphere({0, 1, 0}, 1.65f, cars));
  EXPECT_FALSE(Physics::CheckSphere({20, 5, 20}, 1.65f));
  (void)ground;
  (void)near;
}

}  // namespace
}  // namespace engine::test

namespace engine::test {

// Roads are long and thin: every ray down onto one must find it, wherever it lands.
TEST_F(PhysicsTest, RaysDownAlwaysFindLongThinBoxes) {
  for (glm::vec3 size : {glm::vec3(10, 1, 500), glm::vec3(500, 0.2f, 8), glm::vec3(2000, 1, 2000)}) {
    SCOPED_TRACE(size.x);
    SceneObject& road = StaticBox("road", {0, -size.y / 2, 0}, size, "Road");
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-0.49f, 0.49f);
    int misses = 0;
    for (int i = 0; i < 400; ++i) {
      glm::vec3 from(u(gen) * size.x, 0.6f, u(gen) * size.z);
      RaycastHit hit;
      if (!Physics::Raycast(from, {0, -1, 0}, hit, 2.0f)) ++misses;
      else if (std::abs(hit.point.y) > 0.005f) ADD_FAILURE() << "off by " << hit.point.y;
    }
    EXPECT_EQ(misses, 0);
    engine.Destroy(road);
    engine.Frame(kStep);
  }
}

}  // namespace engine::test

namespace engine::test {
namespace {

// A large mesh of small triangles (as a town's roads are) on a tilted plane, turned and
// moved with its object: rays meet the plane wherever they land, on vertices and edges too.
TEST_F(PhysicsTest, RaysMeetALargeMeshOfSmallTrianglesWhereverTheyLand) {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  const int n = 60;  // 60 × 60 squares of 2 m, rising 1 in 10 along x
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) vertices.push_back({x * 2.0f - n, (x * 2.0f - n) * 0.1f, z * 2.0f - n});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const uint32_t a = static_cast<uint32_t>(z * (n + 1) + x), b = a + 1, c = a + static_cast<uint32_t>(n + 1), d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  SceneObject& slope = Object("slope", {100, 0, 0});
  slope.transform().SetRotation(Euler(0, 90, 0));  // rising along -z now
  slope.AddComponent<MeshCollider>().SetMesh(vertices, indices);
  const glm::vec3 up = glm::normalize(glm::vec3(0, 1, 0.1f));  // the plane's normal, world

  std::mt19937 random(3);
  std::uniform_real_distribution<float> across(-40, 40), tilt(-0.5f, 0.5f);  // lands within ±55
  for (int i = 0; i < 300; ++i) {
    // Every third ray lands on a vertex or an edge line exactly.
    glm::vec3 at(100 + across(random), 0, across(random));
    if (i % 3 == 0) at = glm::floor(at / 2.0f) * 2.0f + glm::vec3(i % 2 ? 0 : 1, 0, 0);
    glm::vec3 dir = i % 2 ? glm::vec3(0, -1, 0) : glm::normalize(glm::vec3(tilt(random), -1, tilt(random)));
    const glm::vec3 from = at + glm::vec3(0, 30, 0);
    // Where the ray meets the plane through (100, 0, 0).
    const float want = glm::dot(glm::vec3(100, 0, 0) - from, up) / glm::dot(dir, up);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, dir, hit, 100)) << i;
    EXPECT_NEAR(hit.distance, want, 1e-3f) << i;
    EXPECT_NEAR(glm::dot(hit.normal, up), 1, 1e-4f) << i;
    EXPECT_EQ(hit.object, &slope);
    // From below, the other face faces the ray.
    ASSERT_TRUE(Physics::Raycast(hit.point + dir * 5.0f, dir * -1.0f, hit, 100)) << i;
    EXPECT_NEAR(hit.distance, 5, 1e-3f) << i;
    EXPECT_NEAR(glm::dot(hit.normal, up), -1, 1e-4f) << i;
  }
  // Off its edge, nothing.
  EXPECT_FALSE(Physics::Raycast({100, 30, 70}, {0, -1, 0}, 100));
}

}  // namespace
}  // namespace engine::test
