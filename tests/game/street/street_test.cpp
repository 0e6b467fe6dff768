// Street life: passers-by walking and collapsing, piles scattering, structures breaking and
// traffic knocked away and back on its loop.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/street/boom_object.h"
#include "game/street/human.h"
#include "game/street/test_pass_creator.h"
#include "game/street/trash.h"
#include "game/util/game_layers.h"

namespace pursuit {
namespace {

// Builds an engine, a physics world and one scene by hand, so a test meets just the objects it
// creates. Time moves only when a test asks for frames, and the log sink lets it count what the
// street code reports.
class StreetTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  // The layers, their collisions, the random generator and the log's stderr switch are static, so
  // each test sets them to a known state. The fixed seed makes random draws repeat from run to
  // run.
  StreetTest() {
    engine::log::SetStderr(false);
    engine::Layers::Reset();
    engine::Physics::ResetLayerCollisions();
    engine::Random::Seed(7);
  }
  ~StreetTest() override {
    engine::Layers::Reset();
    engine::log::SetStderr(true);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Rounds to the nearest frame: 2.9 s is 145 frames, and a float quotient landing just under 145
  // would lose one if it were simply cut off.
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  engine::BezierPath& Path(std::vector<glm::vec3> anchors, bool closed) {
    engine::SceneObject& o = scene->CreateObject("Path");
    return o.AddComponent<engine::BezierPath>(std::move(anchors), closed);
  }
  // A dynamic car body on the layer given, moved by the test through its velocity.
  engine::Rigidbody& Mover(glm::vec3 at, int layer = GameLayers::Car) {
    engine::SceneObject& o = scene->CreateObject("Mover");
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4.4f};
    auto& rb = o.AddComponent<engine::Rigidbody>();
    // Nothing in these scenes holds a body up, so without gravity the mover keeps its height and
    // meets its target on a straight line.
    rb.useGravity = false;
    rb.mass = 1200;
    return rb;
  }
  Human& Walker(engine::BezierPath& path, bool move = true) {
    // The scope stays open until the return, so the path, the flag and the speed are all set
    // before it closes.
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = scene->CreateObject("Human");
    o.AddComponent<engine::Animator>();
    // Two boxes 0.9 high, centred at 0.5 and 1.4, span 0.05 to 0.95 and 0.95 to 1.85: they stack
    // to a body without overlapping.
    for (float y : {0.5f, 1.4f}) {
      engine::SceneObject& part = scene->CreateObject("Part", &o.transform());
      part.transform().SetLocalPosition({0, y, 0});
      part.AddComponent<engine::BoxCollider>().size = {0.5f, 0.9f, 0.4f};
      part.AddComponent<engine::Rigidbody>().useGravity = false;
    }
    // The path starts as the walker's child, and the walker has to let go of it, or the path would
    // move along with whoever follows it.
    path.transform().SetParent(&o.transform());
    auto& h = o.AddComponent<Human>();
    h.path = path;
    h.move = move;
    h.speed = 0.1f;
    return h;
  }

  // Declared first because the world and the scene are made from it; members are destroyed in
  // reverse, so it also outlives them.
  engine::Engine engine;
  engine::PhysicsWorld world{engine};
  engine::Scene* scene = &engine.CreateScene("Level3", 3);
  engine::log::MemorySink logs;
};

TEST_F(StreetTest, AWalkerReachingTheEndTurnsAndWalksThePathBackFromItsEnd) {
  engine::BezierPath& path = Path({{0, 0, 0}, {0, 0, 20}}, false);
  Human& h = Walker(path);
  Frames(1);
  EXPECT_EQ(path.object().parent(), nullptr) << "the path stays in place";
  EXPECT_TRUE(h.walkType == 1 || h.walkType == 2);
  ASSERT_FALSE(h.WalkingBack());
  // Walk on until the turn; the walker never wanders off the path's ends.
  int frames = 0;
  // The cap of 2000 frames is 40 s, so a walker that never turns fails the assertion below instead
  // of hanging the test.
  while (!h.WalkingBack() && frames++ < 2000) {
    Frames(1);
    EXPECT_LE(h.transform().position().z, 20.001f);
  }
  ASSERT_TRUE(h.WalkingBack());
  EXPECT_NEAR(h.transform().position().z, 20, 0.05f) << "back from the end";
  EXPECT_LT(h.transform().forward().z, -0.99f) << "facing the way back";
  Seconds(1);
  EXPECT_LT(h.transform().position().z, 20) << "walking back";
}

TEST_F(StreetTest, AWalkerStopsToRestWithinTheFirstSixSecondsAndGoesOn) {
  engine::BezierPath& path = Path({{0, 0, 0}, {0, 0, 200}}, false);
  Human& h = Walker(path);
  // Slow on a path of 200 units, so the walker is still far from the end and no turn mixes with
  // the rest being looked for.
  h.speed = 0.01f;
  bool rested = false;
  // 300 frames are the 6 s of the test's name. State 0 is the standing pose; the loop stops on the
  // first frame that shows it.
  for (int i = 0; i < 300 && !rested; ++i) {
    Frames(1);
    rested = h.animator->GetInteger("state") == 0;
  }
  ASSERT_TRUE(rested) << "after the first interval of 5 s";
  const float t = h.WalkT();
  // Still standing after 2.9 s and walking by 3.4 s: the two waits bracket the end of the rest
  // without pinning its exact frame.
  Seconds(2.9f);
  EXPECT_EQ(h.WalkT(), t) << "standing";
  Seconds(0.5f);
  EXPECT_NE(h.animator->GetInteger("state"), 0);
  EXPECT_GT(h.WalkT(), t);
}

TEST_F(StreetTest, ACarKnocksAWalkerDownOnceAndTheLimpBodyIgnoresTheNext) {
  engine::BezierPath& path = Path({{0, 0, 0}, {0, 0, 20}}, false);
  // Not walking, so the body stays at the origin, where both cars are aimed.
  Human& h = Walker(path, false);
  Frames(1);
  for (const auto& p : h.parts) EXPECT_TRUE(p->isKinematic());
  for (const auto& c : h.colliders) EXPECT_TRUE(c->isTrigger());
  EXPECT_EQ(h.animator->GetInteger("state"), h.walkType);

  engine::Rigidbody& car = Mover({6, 1, 0});
  car.SetVelocity({-15, 0, 0});
  // The car's side starts at x 5.1 and the body's at 0.25, so at 15 units a second they meet after
  // about 0.32 s, well inside the 50 frames (1 s) allowed.
  for (int i = 0; i < 50 && !h.die; ++i) Frames(1);
  ASSERT_TRUE(h.die);
  EXPECT_EQ(logs.Count("Collision"), 1u);
  EXPECT_FALSE(h.animator->enabled());
  for (const auto& p : h.parts) EXPECT_FALSE(p->isKinematic());
  for (const auto& c : h.colliders) EXPECT_FALSE(c->isTrigger());

  engine::Rigidbody& second = Mover({-6, 1, 0});
  second.SetVelocity({15, 0, 0});
  Seconds(1);
  EXPECT_EQ(logs.Count("Collision"), 1u) << "the limp body is not knocked down again";
}

TEST_F(StreetTest, APileScattersOnlyForACar) {
  // Held by pointer so that it can be closed in the middle of the test, once the pile has its bags
  // and before the first frame.
  auto scope = std::make_unique<engine::Engine::BuildScope>(engine);
  engine::SceneObject& o = scene->CreateObject("Trash");
  for (float x : {-0.5f, 0.5f}) {
    engine::SceneObject& bag = scene->CreateObject("Bag", &o.transform());
    bag.transform().SetLocalPosition({x, 0.4f, 0});
    bag.AddComponent<engine::BoxCollider>().size = {0.6f, 0.6f, 0.6f};
    bag.AddComponent<engine::Rigidbody>().useGravity = false;
  }
  auto& pile = o.AddComponent<Trash>();
  scope.reset();
  Frames(1);
  ASSERT_EQ(pile.rbs.size(), 2u);
  // Turns false once the pile is destroyed; after that the plain reference to it must not be used,
  // which is why the last checks go through the children of the object.
  engine::Ref<Trash> alive = &pile;

  // Covers up to 15 units in the second, enough to go from x 6 through both bags, so the pile
  // really is met and not just missed.
  Mover({6, 0.5f, 0}, GameLayers::Street).SetVelocity({-15, 0, 0});
  Seconds(1);
  ASSERT_TRUE(alive) << "a trigger on another layer leaves it intact";
  for (const auto& rb : pile.rbs) EXPECT_TRUE(rb->isKinematic());

  Mover({0, 0.5f, 6}).SetVelocity({0, 0, -15});
  Seconds(0.6f);
  EXPECT_FALSE(alive) << "scattered once, then gone";
  for (const auto& child : o.children()) {
    EXPECT_FALSE(child->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(child->GetComponent<engine::BoxCollider>()->isTrigger());
  }
}

TEST_F(StreetTest, AStructureFallsApartWhenSomethingOnItsLayersRunsIntoIt) {
  engine::SceneObject& o = scene->CreateObject("Fence");
  std::vector<engine::Rigidbody*> pieces;
  // Each piece is 1.9 wide, leaving a gap of 0.1 between them. A mover 1.8 wide at x -1 or 1
  // therefore runs into one piece only.
  for (float x : {-1.0f, 1.0f}) {
    engine::SceneObject& piece = scene->CreateObject("Piece", &o.transform());
    piece.transform().SetLocalPosition({x, 0.5f, 0});
    piece.AddComponent<engine::BoxCollider>().size = {1.9f, 1, 0.2f};
    auto& rb = piece.AddComponent<engine::Rigidbody>();
    rb.SetKinematic(true);
    pieces.push_back(&rb);
  }
  auto& fence = o.AddComponent<BoomObject>();
  Frames(1);
  Mover({-1, 0.5f, 5}, GameLayers::Car).SetVelocity({0, 0, -15});
  Seconds(1);
  EXPECT_FALSE(fence.Broken()) << "only \"Player\" breaks it unless the scene says more";
  for (auto* rb : pieces) EXPECT_TRUE(rb->isKinematic());

  // Hits the piece at x 1 alone, yet both pieces must come loose: one hit breaks the whole
  // structure.
  Mover({1, 0.5f, -5}, GameLayers::Player).SetVelocity({0, 0, 15});
  Seconds(1);
  EXPECT_TRUE(fence.Broken());
  for (auto* rb : pieces) EXPECT_FALSE(rb->isKinematic());
}

TEST_F(StreetTest, TrafficHitTwiceReactsOnceAndDrivesAgainFromItsStartFiveSecondsLater) {
  engine::BezierPath& path = Path({{0, 0.8f, 0}, {0, 0.8f, 100}, {60, 0.8f, 100}, {60, 0.8f, 0}}, true);
  auto scope = std::make_unique<engine::Engine::BuildScope>(engine);
  engine::SceneObject& o = scene->CreateObject("Traffic");
  o.SetLayer(GameLayers::Street);
  o.AddComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4.4f};
  auto& body = o.AddComponent<engine::Rigidbody>();
  body.SetKinematic(true);
  body.useGravity = false;
  engine::SceneObject& wheel = scene->CreateObject("Wheel", &o.transform());
  path.transform().SetParent(&o.transform());
  auto& car = o.AddComponent<TestPassCreator>();
  car.path = path;
  car.speed = 5;
  car.distance = 10;
  car.wheels.push_back(&wheel);
  scope.reset();
  Frames(1);
  EXPECT_FLOAT_EQ(car.startDistance, 10);
  EXPECT_NE(wheel.transform().localRotation(), glm::quat(1, 0, 0, 0)) << "the wheels spin";
  Seconds(1);
  // Fifty frames at 5 units a second add 5 to the starting 10; the tolerance leaves room for the
  // 0.1 of the frame run before them.
  EXPECT_NEAR(car.distance, 15, 0.2f);
  const glm::vec3 onPath = path.GetPointAtDistance(car.distance);
  EXPECT_NEAR(glm::length(o.transform().position() - onPath), 0, 0.01f) << "on its loop";

  // Starts about 3.2 units clear of the traffic's side and closes at 20 a second, so it should hit
  // in roughly 0.16 s, within the 30 frames allowed.
  engine::Rigidbody& first = Mover(o.transform().position() + glm::vec3(5, 0, 0));
  first.SetVelocity({-20, 0, 0});
  for (int i = 0; i < 30 && !car.death; ++i) Frames(1);
  ASSERT_TRUE(car.death);
  EXPECT_FALSE(body.isKinematic()) << "knocked away";
  const float knocked = car.distance;
  Seconds(1);
  EXPECT_FLOAT_EQ(car.distance, knocked) << "no driving while knocked away";

  engine::Rigidbody& second = Mover(o.transform().position() + glm::vec3(-5, 0, 0));
  second.SetVelocity({20, 0, 0});
  // Starts at 50 for the second already run since the first hit. Had the second hit restarted the
  // wait, the total would come out near 6 s and fail the check.
  int frames = static_cast<int>(1 / kFrame);
  while (car.death && frames < 1000) Frames(1), ++frames;
  EXPECT_NEAR(frames * kFrame, 5, 0.05f) << "5 s after the first hit, the second one changing nothing";
  EXPECT_TRUE(body.isKinematic());
  EXPECT_FLOAT_EQ(car.distance, 10);
  EXPECT_EQ(o.transform().rotation(), glm::quat(1, 0, 0, 0));
  // The return resets distance and rotation; one more frame of driving is run before the position
  // is compared with the path.
  Frames(1);
  EXPECT_NEAR(glm::length(o.transform().position() - path.GetPointAtDistance(car.distance)), 0, 0.01f)
      << "back on its loop at its start";
}

}  // namespace
}  // namespace pursuit
