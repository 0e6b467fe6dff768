// Static batches: merged colliders answer rays, overlaps and contacts as their own, and
// follow what happens to them; moves reach queries without a step.
#include <algorithm>
#include <random>

#include "engine/physics/static_batch.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

// Builds a town under one StaticBatch: five solid boxes on two layers, a trigger and a mesh.
// Merged, that is one world object per layer plus the two that stay apart, 4 in all; unmerged it
// is 7. The counts in the tests rest on this.
class BatchTest : public PhysicsTest {
 protected:
  BatchTest() {
    town = &Object("town", {0, 0, 0});
    batch = &town->AddComponent<StaticBatch>();
    ground = &Box("ground", {0, -0.5f, 0}, {100, 1, 100}, "Ground");
    Box("kerb", {6, 0.1f, 0}, {1, 0.2f, 20}, "Ground");
    SceneObject& shop = Box("shop", {12, 4, 0}, {6, 8, 6}, nullptr);
    shop.tag = "Shop";
    Box("house", {-12, 3, 4}, {5, 6, 5}, nullptr).transform().SetLocalRotation(Euler(0, 30, 0));
    // Under a group of its own, scaled: still in the batch.
    SceneObject& block = Object("block", {0, 0, -20}, town);
    block.transform().SetLocalScale({2, 1, 2});
    // The group's scale makes the tower 6 wide and deep, so its near face stands at z = -23 and
    // the probe from z = -40 meets it after 17.
    Object("tower", {0, 10, 0}, &block).AddComponent<BoxCollider>().size = {3, 20, 3};
    // Neither a trigger nor a mesh joins.
    Box("zone", {0, 1, 8}, {4, 2, 4}, nullptr).GetComponent<BoxCollider>()->SetTrigger(true);
    Object("ramp", {0, 0, 30}, town).AddComponent<MeshCollider>().SetMesh({{-5, 0, -5}, {5, 2, -5}, {5, 2, 5}, {-5, 0, 5}},
                                                                           {0, 2, 1, 0, 3, 2});
  }
  // A null layer leaves the object on the layer it was made with. The layer is set before the
  // collider is added, the size after.
  SceneObject& Box(const char* name, glm::vec3 at, glm::vec3 size, const char* layer) {
    SceneObject& o = Object(name, at, town);
    if (layer) o.SetLayer(Layers::NameToLayer(layer));
    o.AddComponent<BoxCollider>().size = size;
    return o;
  }

  // Keeps what a hit said, so that answers with and without the batch can be compared later.
  // Equality is exact, floats included; a miss leaves the defaults.
  struct Seen {
    bool found = false;
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    int layer = -1;
    std::string tag;
    float distance = 0;
    glm::vec3 normal{0.0f};
    bool operator==(const Seen&) const = default;
  };
  static Seen Ray(glm::vec3 from, glm::vec3 dir, uint32_t mask = Physics::DefaultRaycastLayers) {
    RaycastHit hit;
    Seen s;
    s.found = Physics::Raycast(from, dir, hit, 200, mask);
    if (!s.found) return s;
    s = {true, hit.collider, hit.object, hit.object->layer(), hit.object->tag, hit.distance, hit.normal};
    return s;
  }

  SceneObject* town = nullptr;
  StaticBatch* batch = nullptr;
  SceneObject* ground = nullptr;
};

// Asks the same queries with the batch on and then off; the unmerged world is the reference that
// the merged answers must match.
TEST_F(BatchTest, MergedCollidersAnswerRaysAndOverlapsAsTheirOwn) {
  struct Probe {
    const char* name;
    glm::vec3 from, dir;
    uint32_t mask;
  };
  const uint32_t groundOnly = Layers::Mask({"Ground"});
  // Entries 2, 3 and 5 are read by index below, so a new probe belongs at the end.
  const Probe rays[] = {
      {"down on the ground", {0, 10, 0}, {0, -1, 0}, Physics::DefaultRaycastLayers},
      {"down on the kerb", {6, 10, 0}, {0, -1, 0}, Physics::DefaultRaycastLayers},
      {"down on the shop's roof", {12, 20, 1}, {0, -1, 0}, Physics::DefaultRaycastLayers},
      {"through the shop to the ground, masked", {12, 20, 1}, {0, -1, 0}, groundOnly},
      {"sideways into the turned house", {-30, 3, 4}, {1, 0, 0}, Physics::DefaultRaycastLayers},
      {"into the scaled tower", {0, 5, -40}, {0, 0, 1}, Physics::DefaultRaycastLayers},
      {"through the trigger onto the ground", {0, 5, 8}, {0, -1, 0}, Physics::DefaultRaycastLayers},
      {"down the ramp", {0, 10, 30}, {0, -1, 0}, Physics::DefaultRaycastLayers},
      {"into the sky", {0, 10, 0}, {0, 1, 0}, Physics::DefaultRaycastLayers},
  };
  struct Ball {
    glm::vec3 at;
    float radius;
  };
  // The second ball is centred on the shop's wall at x = 9, 1 above the ground and 2.5 from the
  // kerb's edge, so its radius of 1.5 reaches exactly two colliders.
  const Ball balls[] = {{{6, 0.5f, 0}, 0.45f}, {{9, 1, 0}, 1.5f}, {{-12, 3, 4}, 0.5f}, {{0, 1, 8}, 0.5f}, {{0, 50, 0}, 1}};
  auto overlaps = [&] {
    std::vector<std::vector<Collider*>> out;
    for (const Ball& b : balls) out.push_back(Physics::OverlapSphere(b.at, b.radius, Physics::AllLayers, QueryTriggers::Collide));
    return out;
  };
  // And rays and balls thrown anywhere, long and short, along and across the plan.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> any(-60, 60), unit(-1, 1), reach(1, 150);
  struct Throw {
    glm::vec3 from, dir;
    float reach;
  };
  // Drawn once and kept, so both runs throw the same rays and balls.
  std::vector<Throw> throws;
  for (int i = 0; i < 400; ++i) {
    // Every third direction is level. One of almost no length could not be normalised, so straight
    // down takes its place. Starts lie between -2 and 22 in height, and some fall beyond the
    // ground's edges at 50.
    glm::vec3 dir(unit(random), unit(random) * (i % 3 == 0 ? 0.0f : 1.0f), unit(random));
    if (glm::length(dir) < 1e-3f) dir = {0, -1, 0};
    throws.push_back({{any(random), any(random) * 0.2f + 10, any(random)}, dir, reach(random)});
  }
  auto thrown = [&] {
    std::vector<Seen> out;
    for (const Throw& t : throws) {
      RaycastHit hit;
      Seen seen;
      if ((seen.found = Physics::Raycast(t.from, t.dir, hit, t.reach))) seen = {true, hit.collider, hit.object, 0, "", hit.distance, {}};
      out.push_back(seen);
      // A tenth of the start's height keeps the ball between -0.2 and 2.2, near the ground. Each
      // collider touched becomes an entry of its own, so the number and order of overlaps are
      // compared too.
      for (Collider* c : Physics::OverlapSphere(t.from * glm::vec3(1, 0.1f, 1), t.reach * 0.05f)) {
        Seen touched;
        touched.found = true;
        touched.collider = c;
        out.push_back(touched);
      }
    }
    return out;
  };

  std::vector<Seen> merged;
  for (const Probe& p : rays) merged.push_back(Ray(p.from, p.dir, p.mask));
  const auto mergedOverlaps = overlaps();
  const auto mergedThrows = thrown();
  EXPECT_EQ(merged[2].object->name, "shop");
  EXPECT_EQ(merged[2].tag, "Shop");
  EXPECT_EQ(merged[3].object, ground);
  EXPECT_EQ(merged[5].object->name, "tower");
  EXPECT_EQ(mergedOverlaps[1].size(), 2u);  // the ground and the shop's wall
  EXPECT_EQ(batch->colliderCount(), 5);
  EXPECT_EQ(batch->objectCount(), 2);  // one per layer
  EXPECT_EQ(world.objectCount(), 4);   // and the trigger and the mesh of their own

  // Without the batch every collider has an object of its own: the same answers.
  batch->SetEnabled(false);
  EXPECT_EQ(world.objectCount(), 7);
  for (size_t i = 0; i < std::size(rays); ++i) {
    SCOPED_TRACE(rays[i].name);
    const Seen own = Ray(rays[i].from, rays[i].dir, rays[i].mask);
    EXPECT_EQ(own.found, merged[i].found);
    EXPECT_EQ(own.collider, merged[i].collider);
    EXPECT_EQ(own.object, merged[i].object);
    EXPECT_EQ(own.layer, merged[i].layer);
    EXPECT_EQ(own.tag, merged[i].tag);
    EXPECT_NEAR(own.distance, merged[i].distance, 1e-4f);
    EXPECT_NEAR(glm::length(own.normal - merged[i].normal), 0, 1e-4f);
  }
  EXPECT_EQ(overlaps(), mergedOverlaps);
  const auto apartThrows = thrown();
  // Fatal, because the loop below indexes both lists by the length of one.
  ASSERT_EQ(apartThrows.size(), mergedThrows.size());
  for (size_t i = 0; i < apartThrows.size(); ++i) {
    EXPECT_EQ(apartThrows[i].collider, mergedThrows[i].collider) << i;
    EXPECT_NEAR(apartThrows[i].distance, mergedThrows[i].distance, 1e-3f) << i;
  }
  batch->SetEnabled(true);
  EXPECT_EQ(world.objectCount(), 4);
  EXPECT_EQ(Ray(rays[2].from, rays[2].dir), merged[2]);
}

TEST_F(BatchTest, ContactsWithAMergedColliderNameIt) {
  // The recorder goes on the member's own object, not on the town that holds the batch: contacts
  // must reach it there, and the crate must be told of the member's collider.
  Record(*ground);
  Rigidbody& crate = DynamicBox("crate", {20, 2, 20}, glm::vec3(1), 1, true);
  Recorder& rec = Record(crate.object());
  Step(60);
  EXPECT_EQ(log, (std::vector<std::string>{"ground hit crate", "crate hit ground"}));
  ASSERT_EQ(rec.collisions.size(), 1u);
  EXPECT_EQ(rec.collisions[0].collider, ground->GetComponent<BoxCollider>());
  EXPECT_EQ(rec.collisions[0].object, ground);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);
  EXPECT_TRUE(crate.IsSleeping() || glm::length(crate.velocity()) < 0.05f);
}

TEST_F(BatchTest, ABodyAcrossTwoMembersTouchesEachOnceThroughChangesToTheBatch) {
  // A plank resting across the kerb's edge and the ground beside it.
  Rigidbody& plank = DynamicBox("plank", {5.2f, 0.6f, 0}, {3, 0.2f, 1}, 20, true);
  plank.transform().SetRotation(Euler(0, 0, 4));  // its right end on the kerb, its left on the ground
  Record(plank.object());
  Step(90);
  auto entries = [&] { return std::count(log.begin(), log.end(), std::string("plank hit kerb")); };
  EXPECT_EQ(entries(), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string("plank hit ground")), 1);
  // Members join and leave elsewhere while it rests: nothing touches anew.
  Box("shed", {-30, 1, -30}, {2, 2, 2}, nullptr);
  Step(5);
  town->transform().Find("shop")->object().SetActive(false);
  Step(5);
  EXPECT_EQ(entries(), 1);
  // Lifted clear and dropped back, it touches the kerb again.
  plank.transform().Translate({0, 1, 0});
  Step(60);
  EXPECT_EQ(entries(), 2);
  // A trigger on a moving body meets the members it passes.
  SceneObject& probe = Object("probe", {6, 0.5f, -15});
  probe.AddComponent<Rigidbody>().SetKinematic(true);
  probe.AddComponent<BoxCollider>().SetTrigger(true);
  Record(probe);
  for (int i = 0; i < 20; ++i) {
    probe.transform().Translate({0, 0, 1});
    Step();
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string("probe entered kerb")), 1);
}

TEST_F(BatchTest, MembersThatMoveChangeLayerOrLeaveAreSeenAtTheNextQuery) {
  SceneObject& shop = town->transform().Find("shop")->object();
  const glm::vec3 down(0, -1, 0);
  // Moved by code: there at once, gone from where it was.
  shop.transform().SetPosition({30, 4, 30});
  // No step runs until the shop gets a body, so each ray has to bring the pending change into the
  // world itself.
  EXPECT_EQ(Ray({30, 20, 30}, down).object, &shop);
  EXPECT_EQ(Ray({12, 20, 0}, down).object, ground);
  // Its group moved: it goes along.
  town->transform().SetPosition({0, 0, 100});
  EXPECT_EQ(Ray({30, 20, 130}, down).object, &shop);
  town->transform().SetPosition({0, 0, 0});
  // On another layer: masks see it there.
  shop.SetLayer(Layers::NameToLayer("Car"));
  EXPECT_EQ(Ray({30, 20, 30}, down, Layers::Mask({"Car"})).object, &shop);
  EXPECT_EQ(Ray({30, 20, 30}, down, ~Layers::Mask({"Car"})).object, ground);
  // The shop is alone on Car, beside the Ground pair and the two boxes left on its old layer:
  // three objects.
  EXPECT_EQ(batch->objectCount(), 3);
  // Inactive: gone; back: there again.
  shop.SetActive(false);
  EXPECT_EQ(Ray({30, 20, 30}, down).object, ground);
  shop.SetActive(true);
  EXPECT_EQ(Ray({30, 20, 30}, down).object, &shop);
  // A body on it takes it out of the batch: it falls.
  shop.transform().SetPosition({30, 10, 30});
  Rigidbody& rb = shop.AddComponent<Rigidbody>();
  EXPECT_EQ(batch->colliderCount(), 4);
  Step(10);
  // Ten steps are 0.2 s, a fall of about 0.2 from 10, so 9.9 tells falling from standing still.
  EXPECT_LT(shop.transform().position().y, 9.9f);
  EXPECT_GT(glm::length(rb.velocity()), 0.1f);
  // A member's shape edited, then moved: the new shape.
  SceneObject& kerb = town->transform().Find("kerb")->object();
  kerb.GetComponent<BoxCollider>()->size = {1, 2, 20};
  kerb.transform().Translate({0, 0.01f, 0});
  // The centre is at 0.1 + 0.01 and half the new height is 1, which puts the top at 1.11.
  EXPECT_NEAR(Ray({6, 10, 0}, down).distance, 10 - 1.11f, 1e-3f);
  // The batch gone: its colliders stay in the world on their own.
  engine.Destroy(*batch);
  // Destruction takes effect at the end of a frame, so a step has to pass first.
  Step();
  EXPECT_EQ(Ray({6, 10, 0}, down).object, &kerb);
  EXPECT_EQ(Ray({0, 30, -20}, down).object->name, "tower");
  // Four static boxes, the trigger, the mesh and the shop with its own body: again 7.
  EXPECT_EQ(world.objectCount(), 7);
}

// A moved collider waits to be pushed to the world. One that goes before then must stop waiting as
// well, or the push would bring it back or touch something already destroyed.
TEST_F(BatchTest, AColliderMovedThenDestroyedOrDisabledBeforeTheStepLeavesNothingBehind) {
  // Moved (so waiting to be pushed), then gone before any query or step.
  SceneObject& house = town->transform().Find("house")->object();
  house.transform().Translate({0, 1, 0});
  engine.Destroy(house);
  // Not a member of the batch, so this covers a collider that has a world object of its own.
  SceneObject& crate = StaticBox("crate", {40, 0.5f, 40}, glm::vec3(1));
  crate.transform().Translate({1, 0, 0});
  crate.GetComponent<BoxCollider>()->SetEnabled(false);
  Step(2);
  EXPECT_EQ(Ray({-12, 20, 4}, {0, -1, 0}).object, ground);
  EXPECT_EQ(Ray({41, 20, 40}, {0, -1, 0}).object, ground);
  crate.GetComponent<BoxCollider>()->SetEnabled(true);
  // The move made before disabling still counts: the crate returns at x = 41.
  EXPECT_EQ(Ray({41, 20, 40}, {0, -1, 0}).object, &crate);
  EXPECT_EQ(batch->colliderCount(), 4);
}

}  // namespace
}  // namespace engine::test
