// The street's physics follows the chase: far from every chase car a passer-by is out of the
// physics world, near one it is back, whole, before the car can touch it.
#include <memory>

#include "game/street/human.h"
#include "game/street/street_culling.h"
#include "tests/game/chase_fixture.h"

namespace pursuit {
namespace {

class StreetCullingTest : public testing::ChaseTest {};

TEST_F(StreetCullingTest, AFarWalkerLeavesThePhysicsWorldAndComesBackWhenTheRobberNears) {
  RobberCar& robber = Robber({0, 1, 0});
  auto scope = std::make_unique<engine::Engine::BuildScope>(engine);
  engine::SceneObject& street = level->CreateObject("Street");
  engine::SceneObject& o = level->CreateObject("Human", &street.transform());
  o.transform().SetPosition({100, 0, 0});
  engine::SceneObject& part = level->CreateObject("Body", &o.transform());
  part.AddComponent<engine::BoxCollider>();
  part.AddComponent<engine::Rigidbody>();
  Human& h = o.AddComponent<Human>();
  h.move = false;
  auto& culling = street.AddComponent<StreetCulling>();
  scope.reset();
  Frames(2);
  ASSERT_TRUE(Car::Robber);
  EXPECT_EQ(culling.awakeCount(), 0);
  EXPECT_FALSE(h.parts[0]->inWorld());

  robber.transform().SetPosition({70, 1, 0});
  Seconds(0.3f);
  EXPECT_EQ(culling.awakeCount(), 1);
  EXPECT_TRUE(h.parts[0]->inWorld());
  EXPECT_TRUE(h.parts[0]->isKinematic());
  EXPECT_TRUE(h.colliders[0]->isTrigger());
}

}  // namespace
}  // namespace pursuit
