// The action bar: the spawn grid behind the robber, the police limit and its counter.
#include "engine/ui/text.h"
#include "game/actions/buttons.h"
#include "game/shell/action_slot.h"
#include "game/util/game_layers.h"
#include "tests/game/chase_fixture.h"

namespace pursuit {
namespace {

using testing::ChaseTest;

class ButtonsTest : public ChaseTest {
 protected:
  void SetUp() override {
    Ground();
    robber = &Robber({0, 1, 0});
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& bar = level->CreateObject("ActionBar");
    buttons = &bar.AddComponent<Buttons>();
    // The police button needs no support unit.
    buttons->actionBar = shell;
    buttons->energy = shell;
    buttons->tutorial = shell;
    counter = &level->CreateObject("Counter", &bar.transform()).AddComponent<engine::Text>();
    buttons->copCountsText = {counter};
    engine::SceneObject& root = level->CreateObject("Catalogue");
    catalogue = &root.AddComponent<PlayerActionsCollection>();
    auto& cop = level->CreateObject("Patrol", &root.transform()).AddComponent<PlayerAction>();
    cop.Type = {0, 0};
    cop.Price = 100;
    Connect(cop);
    cop.Template = &engine::Templates::Add("test_cop", [this](engine::Scene& s, engine::Transform* parent) -> engine::SceneObject& {
      engine::SceneObject& o = s.CreateObject("Cop", parent);
      o.SetLayer(GameLayers::Car);
      o.AddComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4.4f};
      o.AddComponent<engine::Rigidbody>().SetKinematic(true);
      Connect(o.AddComponent<PoliceCar>());
      return o;
    });
    shell->catalogue = catalogue;
    // As in the main scene, the police counter is the bar's.
    shell->countCops = [this](int delta) {
      buttons->copCount[0] += delta;
      buttons->UpdateCopCounts();
    };
  }
  void TearDown() override { engine::Templates::Clear(); }
  void Start() {
    Frames(1);
    catalogue->Init();
  }
  // A car-sized box on "Car" standing where a police car would spawn.
  void Block(glm::vec3 at) {
    engine::SceneObject& o = level->CreateObject("Blocker");
    o.SetLayer(GameLayers::Car);
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().size = {1.8f, 1.4f, 4.4f};
  }

  RobberCar* robber = nullptr;
  Buttons* buttons = nullptr;
  engine::Text* counter = nullptr;
  PlayerActionsCollection* catalogue = nullptr;
};

TEST_F(ButtonsTest, ThePoliceSpawnBehindTheRobberOnTheFirstFreePointOfTheGrid) {
  Start();
  EXPECT_EQ(buttons->GetSpawnPos(), glm::vec3(0, 1, -4.5f));
  // Cars a metre ahead of the points they block, clear of the points behind them.
  Block({0, 0.7f, -3.5f});
  // The next lane is to the robber's right.
  EXPECT_EQ(buttons->GetSpawnPos(), glm::vec3(3, 1, -4.5f));
  Block({3, 0.7f, -3.5f});
  Block({-3, 0.7f, -3.5f});
  EXPECT_EQ(buttons->GetSpawnPos(), glm::vec3(0, 1, -7.5f)) << "the second row";
  for (float side : {-3.0f, 0.0f, 3.0f}) Block({side, 0.7f, -6.5f});
  EXPECT_EQ(buttons->GetSpawnPos(), glm::vec3(0, 1, -10.5f)) << "the grid full: further back";
  Block({0, 0.7f, -9.5f});
  EXPECT_EQ(buttons->GetSpawnPos(), glm::vec3(0, 1, -13.5f));
  Block({0, 0.7f, -13.5f});
  EXPECT_EQ(buttons->GetSpawnPos(), glm::vec3(0, 1, -7.5f)) << "nothing free at all";
}

TEST_F(ButtonsTest, WithNoFreePointTheCarSpawnsTwoAndAHalfStepsStraightBehind) {
  robber->transform().SetPosition({0, 1, 1000});  // off the ground
  Start();
  // Two and a half steps of 3 make 7.5, measured from the robber's z of 1000.
  EXPECT_EQ(buttons->GetSpawnPos(), glm::vec3(0, 1, 1000 - 7.5f));
}

TEST_F(ButtonsTest, AtTheLimitTheButtonDoesNothingAndTheCounterTurnsRed) {
  Start();
  shell->energy = 1000;
  for (int i = 0; i < 5; ++i) {
    buttons->ButtonClick(ActionSlot::PoliceCar);
    Frames(1);
  }
  EXPECT_EQ(Car::CopsCount, 4);
  EXPECT_EQ(shell->spent, 400);
  EXPECT_EQ(counter->text, "4/4");
  EXPECT_EQ(counter->color.g, 0);
  Car::Cops[0]->RemoveCop();
  EXPECT_EQ(counter->text, "3/4");
  EXPECT_EQ(counter->color.g, 1);
  buttons->ButtonClick(ActionSlot::PoliceCar);
  Frames(1);
  EXPECT_EQ(Car::CopsCount, 4);

  // The continue offer's cars (and the tank) are not held to the limit: the counter reads
  // full rather than 5/4, and one car less is still full.
  buttons->SpawnCop(0, buttons->GetSpawnPos());
  Frames(1);
  EXPECT_EQ(Car::CopsCount, 5);
  EXPECT_EQ(counter->text, "4/4");
  EXPECT_EQ(counter->color.g, 0);
  Car::Cops[1]->RemoveCop();
  EXPECT_EQ(counter->text, "4/4");
  Car::Cops[2]->RemoveCop();
  EXPECT_EQ(counter->text, "3/4");
}

// A car counts from its spawn, not from its first frame: the second of two presses in one
// frame sees the first.
TEST_F(ButtonsTest, TwoPressesInOneFrameAtTheLimitBringOneCar) {
  Start();
  shell->energy = 1000;
  for (int i = 0; i < 3; ++i) buttons->ButtonClick(ActionSlot::PoliceCar);
  Frames(1);
  buttons->ButtonClick(ActionSlot::PoliceCar);
  buttons->ButtonClick(ActionSlot::PoliceCar);
  Frames(1);
  EXPECT_EQ(Car::CopsCount, 4);
  EXPECT_EQ(counter->text, "4/4");
  EXPECT_EQ(shell->spent, 400);
}

TEST_F(ButtonsTest, APressWithTooLittleEnergyOrAButtonOffDoesNothing) {
  Start();
  shell->energy = 99;
  buttons->ButtonClick(ActionSlot::PoliceCar);
  shell->energy = 100;
  shell->btnActive[0] = false;
  buttons->ButtonClick(ActionSlot::PoliceCar);
  Frames(1);
  EXPECT_EQ(Car::CopsCount, 0);
  EXPECT_EQ(shell->spent, 0);
}

TEST_F(ButtonsTest, ANewPoliceCarEntersTheChaseAtTheRobbersSpeed) {
  Start();
  robber->rb->SetVelocity({0, 0, 12});
  buttons->SpawnCop(ActionSlot::PoliceCar, {0, 1, -4.5f});
  Frames(1);
  ASSERT_NE(Car::Cops[0], nullptr);
  EXPECT_FLOAT_EQ(Car::Cops[0]->startVel, 12);
}

}  // namespace
}  // namespace pursuit
