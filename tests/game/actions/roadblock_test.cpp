// The roadblock window (its label, its closing, its time scale, the tap rules, the placed
// roadblock's pose) and the pieces' reactions: spikes, mines and barriers.
#include "engine/input/pointer.h"
#include "engine/physics/collision.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "engine/view/camera.h"
#include "engine/view/mesh_renderer.h"
#include "engine/physics/rigidbody.h"
#include "game/actions/block_obj.h"
#include "game/actions/block_part.h"
#include "game/actions/block_timer.h"
#include "game/actions/blocks.h"
#include "tests/game/actions/units_fixture.h"

namespace pursuit {
namespace {

using testing::UnitsTest;

// Tests open the window with StartTimer and place roadblocks with Tap, or call the window's
// methods directly. The robber has a car controller, so that a skid can be read from its controls.
class RoadblockTest : public UnitsTest {
 protected:
  void SetUp() override {
    Ground();
    Camera({0, 30, -10}, {0, 0, 12});
    robber = &Vehicle<RobberCar>({0, 1, 0}, [](RobberCar& car, engine::SceneObject& o) {
      o.tag = "Player";
      car.carController = &o.AddComponent<engine::CarController>();
    });
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject("BlockTimer");
    o.AddComponent<engine::Text>();
    window = &o.AddComponent<BlockTimer>();
    Connect(*window);
    // Two seconds of countdown on unscaled time, so the window's own slow motion does not stretch
    // it: 2.1 s at a scale of 0.1 would be only 0.21 s of scaled time.
    window->timer = 2;
    window->ScaledTime = false;
    // The robber stands at x = z = 0 facing +z, so a distance of 12 puts the window's centre at
    // (0, 0, 12), the point the camera looks at.
    window->distToCorner = 12;
    label = &level->CreateObject("Count").AddComponent<engine::Text>();
    label->object().SetActive(false);
    window->countBlockText = label;
    o.SetActive(false);
    units->blockTimer = window;
    units->units.blockEffect = &Marker("Marker");
    // The chosen roadblock: one piece, so a test can count them.
    auto& root = level->CreateObject("Catalogue").AddComponent<PlayerActionsCollection>();
    auto& action = level->CreateObject("Barriers", &root.transform()).AddComponent<PlayerAction>();
    action.Type = {2, 0};
    action.Template = &Unit<Blocks>("Block", [](Blocks&, engine::SceneObject&) {});
    units->catalogue = &root;
    Frames(1);
    root.Init();
  }
  // Projects the world point through the chase camera, presses and releases the pointer on that
  // pixel, then runs one frame so that the window has handled the tap on return. The camera must
  // stand still, or the pixel would no longer lie over the point.
  void Tap(glm::vec3 world) {
    glm::vec3 s = units->units.Camera->Camera->WorldToScreenPoint(world);
    pointer.Press({s.x, s.y});
    pointer.Release({s.x, s.y});
    Frames(1);
  }

  engine::Pointer pointer{engine};
  RobberCar* robber = nullptr;
  BlockTimer* window = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(RoadblockTest, TheWindowReadsNoughtOfThreeAndClosesAtTheThirdPlacement) {
  window->StartTimer();
  EXPECT_EQ(label->text, "0/3");
  EXPECT_TRUE(label->object().activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.1f);
  EXPECT_NEAR(glm::distance(window->start_pos, glm::vec3(0, 0, 12)), 0, 1e-3f);
  EXPECT_EQ(units->units.Camera->TargetFOV, 50);
  EXPECT_EQ(Count("Marker"), 1);
  Tap({0, 0, 12});
  EXPECT_EQ(label->text, "1/3");
  // This tap and the next lie 4 and about 4.5 units from the centre at (0, 0, 12), well inside the
  // radius of 15.
  Tap({4, 0, 12});
  Tap({-4, 0, 14});
  EXPECT_EQ(Count("Block"), 3);
  EXPECT_FALSE(label->object().activeSelf()) << "hidden in the frame of the third";
  EXPECT_FALSE(window->isGoing);
  EXPECT_EQ(window->BlockCount, 0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(units->units.Camera->offset, glm::vec3(0.0f));
  EXPECT_EQ(units->shownActive, (std::array<int, 4>{1, 1, 1, 1}));
  Frames(1);
  EXPECT_EQ(Count("Marker"), 0);
  // Less than 3 units from the old centre, so only the closed window can refuse this tap.
  Tap({2, 0, 10});
  EXPECT_EQ(Count("Block"), 3) << "a closed window places nothing";
}

TEST_F(RoadblockTest, TheCountdownEndsTheWindowAndThePlacedRoadblocksStay) {
  window->StartTimer();
  Tap({0, 0, 12});
  Seconds(2.1f);
  EXPECT_FALSE(window->isGoing);
  EXPECT_FALSE(label->object().activeSelf());
  EXPECT_EQ(Count("Block"), 1);
}

TEST_F(RoadblockTest, DuringTheTutorialTimeStandsStillAndOnlyTheLastPlacementCloses) {
  units->tutor = true;
  window->StartTimer();
  EXPECT_EQ(engine::Time::timeScale, 0);
  // Longer than the 2 s timer, so a countdown still running would have closed the window by now.
  Seconds(3);
  EXPECT_TRUE(window->isGoing);
  Tap({0, 0, 12});
  Tap({4, 0, 12});
  Tap({-4, 0, 12});
  EXPECT_FALSE(window->isGoing);
  EXPECT_EQ(units->tutorSteps, 1);
}

TEST_F(RoadblockTest, APauseSetMeanwhileIsNotEndedByTheClosing) {
  window->StartTimer();
  engine::Time::timeScale = 0;  // an advertisement, say
  window->TimerOut();
  EXPECT_EQ(engine::Time::timeScale, 0);
}

TEST_F(RoadblockTest, ATapCountsUpToTheRadiusAndNotNextToACar) {
  window->StartTimer();
  const glm::vec3 c = window->start_pos;
  EXPECT_TRUE(window->CanPlaceAt(c + glm::vec3(15, 0, 0)));
  EXPECT_FALSE(window->CanPlaceAt(c + glm::vec3(15.05f, 0, 0)));
  // Both points checked after this lie within about 6.5 units of the centre, so the radius cannot
  // be what refuses the first one.
  Cop(c + glm::vec3(5, 1, 0));
  Frames(1);
  EXPECT_FALSE(window->CanPlaceAt(c + glm::vec3(5, 0, 1.6f))) << "within 1.65 of the car's box";
  EXPECT_TRUE(window->CanPlaceAt(c + glm::vec3(5, 0, 4)));
}

TEST_F(RoadblockTest, ARoadblockStandsAboveTheTapWithItsXAxisAtTheRobber) {
  window->StartTimer();
  engine::RaycastHit hit;
  hit.point = {6, 0, 12};
  window->SpawnBlock(hit);
  engine::SceneObject* block = nullptr;
  for (const auto& root : level->roots())
    if (root->name == "Block") block = root.get();
  ASSERT_NE(block, nullptr);
  EXPECT_NEAR(block->transform().position().y, 0.6f, 1e-5f);
  glm::vec3 toRobber = glm::normalize(robber->transform().position() - block->transform().position());
  // The axis must tilt up towards the robber. From (6, 0.6, 12) to (0, 1, 0) the rise is 0.4 over
  // about 13.4 units, so a level axis would give a dot product near 0.9996 and miss the tolerance.
  EXPECT_NEAR(glm::dot(block->transform().right(), toRobber), 1, 1e-4f);
  EXPECT_EQ(Haptics::lightTaps, 1);
}

class BlockPartTest : public RoadblockTest {
 protected:
  // A roadblock of the kind with three pieces, none of them physical.
  Blocks& Build(BlockType type, float damage) {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& root = level->CreateObject("Roadblock");
    Blocks& blocks = root.AddComponent<Blocks>();
    blocks.BlockType = type;
    blocks.Damage = damage;
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject& piece = level->CreateObject("Piece", &root.transform());
      piece.AddComponent<engine::MeshRenderer>();
      // The tests trip mines through OnTriggerEnter and the other kinds through OnCollisionEnter.
      piece.AddComponent<engine::BoxCollider>().SetTrigger(type == BlockType::Mines);
      BlockPart& part = piece.AddComponent<BlockPart>();
      Connect(part);
      part.Parent = blocks;
      part.type = type;
      parts.push_back(&part);
    }
    return blocks;
  }
  // Calls the handler directly with only the other object filled in, so no physics step or real
  // contact is needed.
  void Hit(BlockPart& part, engine::SceneObject& by) {
    engine::Collision c;
    c.object = &by;
    part.OnCollisionEnter(c);
  }
  // Not cleared between calls of Build: after a second call the first three entries still belong
  // to the first roadblock and back() to the newest. The level owns the pieces.
  std::vector<BlockPart*> parts;
};

TEST_F(BlockPartTest, SpikesHitThreeTimesDealTheirDamageThreeTimesAndSkidEachTime) {
  Build(BlockType::Spikes, 10);
  Frames(1);
  engine::log::MemorySink logs;
  for (BlockPart* part : parts) {
    // Handed back before each hit, because the previous hit took control away and the check below
    // would otherwise pass without a new skid.
    robber->carController->controls.controlEnabled = true;
    Hit(*part, robber->object());
    EXPECT_FALSE(robber->carController->controls.controlEnabled);
  }
  // This piece has been hit already: health stays at 100 - 3 * 10 = 70 and the log at three lines.
  Hit(*parts[0], robber->object());
  EXPECT_FLOAT_EQ(robber->Health, 70) << "each piece once";
  EXPECT_EQ(CountLines(logs, "Spikes"), 3);
  PoliceCar& cop = Cop({5, 1, 5});
  Build(BlockType::Spikes, 10);
  Frames(1);
  // An unused piece of the second roadblock, so the unchanged health comes from the kind of car
  // and not from a piece already spent.
  Hit(*parts.back(), cop.object());
  EXPECT_FLOAT_EQ(robber->Health, 70) << "a police car sets nothing off";
}

TEST_F(BlockPartTest, AMineGoesOffOnlyForTheTriggerActivatorAndHurtsAFifthOfASecondLater) {
  Build(BlockType::Mines, 25);
  Frames(1);
  // Hangs under the robber: the mine meets this collider, yet the health and controls that change
  // are the robber's.
  engine::SceneObject& other = level->CreateObject("Bumper", &robber->transform());
  auto& bumper = other.AddComponent<engine::BoxCollider>();
  parts[0]->OnTriggerEnter(bumper);
  EXPECT_FALSE(parts[0]->actavated) << "an untagged collider";
  other.tag = "TriggerActivator";
  parts[0]->OnTriggerEnter(bumper);
  EXPECT_TRUE(parts[0]->actavated);
  EXPECT_FALSE(parts[0]->mesh->enabled());
  EXPECT_FALSE(parts[0]->collider->enabled());
  EXPECT_FALSE(robber->carController->controls.controlEnabled);
  // The harm is delayed: absent after four frames, present after six (0.12 s), while the mesh, the
  // collider and the controls were switched off at the touch itself.
  Frames(4);  // 0.08 s
  EXPECT_FLOAT_EQ(robber->Health, 100);
  Frames(2);
  EXPECT_FLOAT_EQ(robber->Health, 75);
}

TEST_F(BlockPartTest, ABarrierOnlySounds) {
  Build(BlockType::Barriers, 50);
  Frames(1);
  Hit(*parts[0], robber->object());
  Seconds(0.5f);
  EXPECT_TRUE(parts[0]->actavated);
  EXPECT_FLOAT_EQ(robber->Health, 100);
  EXPECT_TRUE(robber->carController->controls.controlEnabled);
}

TEST_F(RoadblockTest, ADraggedPieceStaysWithinItsReachAndOnlyWhileTheWindowIsOpen) {
  engine::SceneObject& o = level->CreateObject("Piece");
  o.transform().SetPosition({0, 0.7f, 12});
  auto& body = o.AddComponent<engine::Rigidbody>();
  body.SetKinematic(true);
  auto& piece = o.AddComponent<BlockObj>();
  Connect(piece);
  piece.maxDist = 5;
  auto drag = [&](glm::vec3 world) {
    glm::vec3 s = units->units.Camera->Camera->WorldToScreenPoint(world);
    engine::PointerEvent e;
    e.position = {s.x, s.y};
    piece.OnPointerDrag(e);
  };
  // 3 units is within the reach of 5, so only the closed window can hold the piece back.
  drag({3, 0, 12});
  EXPECT_NEAR(glm::distance(o.transform().position(), glm::vec3(0, 0.7f, 12)), 0, 1e-4f) << "the window is closed";
  window->StartTimer();
  drag({3, 0, 12});
  EXPECT_NEAR(glm::distance(o.transform().position(), glm::vec3(3, 0.7f, 12)), 0, 1e-3f);
  drag({20, 0, 12});
  // Held at its reach from where it started, then lifted off the ground.
  EXPECT_NEAR(glm::distance(o.transform().position() - glm::vec3(0, 0.7f, 0), glm::vec3(0, 0.7f, 12)), 5, 1e-3f);
  // With a height difference of at most 0.7 from the start, a reach of 5 leaves x at no less than
  // sqrt(25 - 0.49), about 4.95.
  EXPECT_GT(o.transform().position().x, 4.9f);
  piece.End();
  EXPECT_FALSE(body.isKinematic());
  Seconds(1);
  EXPECT_FALSE(o.destroyed()) << "it goes 10 s of game time later";
}

}  // namespace
}  // namespace pursuit
