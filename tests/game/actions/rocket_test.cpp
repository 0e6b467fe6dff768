// The rocket: its launch from the overlay, its flight and time-out, its explosion radius,
// and when it may be launched again.
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/actions/buttons.h"
#include "game/actions/rocket.h"
#include "game/actions/sniper.h"
#include "game/shell/action_slot.h"
#include "tests/game/actions/units_fixture.h"

namespace pursuit {
namespace {

using testing::UnitsTest;

// Starts without ground or cars, so each test decides what the rocket can meet.
class RocketTest : public UnitsTest {
 protected:
  void SetUp() override {
    Camera({0, 12, -20}, {0, 1, 0});
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject("Rocket");
    o.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& trigger = o.AddComponent<engine::SphereCollider>();
    trigger.SetTrigger(true);
    rocket = &o.AddComponent<Rocket>();
    Connect(*rocket);
    rocket->DistanceFromCam = 2;
    rocket->StartOffset = {0, 0, 0};
    rocket->Damage = 30;
    rocket->explosionRadius = 8;
    // No push, so the blast itself does not shift the cars whose distances the tests rely on.
    rocket->explosionForce = 0;
    o.SetActive(false);
    units->units.Rocket = rocket;
  }
  Rocket* rocket = nullptr;
};

TEST_F(RocketTest, ARocketThatMeetsNothingExplodesAtItsTimeOutAndIsReadyASecondLater) {
  RobberCar& robber = Robber({0, 1, 200});  // far beyond its reach; no ground to touch
  Frames(1);
  rocket->Speed = 10;
  rocket->ExplodeTimeOut = 2;
  rocket->CallOn();
  EXPECT_FALSE(rocket->Ready());
  EXPECT_EQ(units->units.Camera->CameraMode, CameraMode::Rocket);
  // The 2 s time-out lies between this check at 1.9 s and the next at 2.1 s. In the 0.1 s of
  // flight left the rocket covers about 10 * 0.1 = 1 unit, which gives the bound of 1.01 below.
  Seconds(1.9f);
  EXPECT_TRUE(rocket->LaunchId) << "still flying";
  glm::vec3 before = rocket->transform().position();
  Seconds(0.2f);
  EXPECT_FALSE(rocket->LaunchId);
  EXPECT_EQ(units->units.Camera->CameraMode, CameraMode::Robber);
  EXPECT_LT(glm::distance(rocket->transform().position(), before), 1.01f) << "it explodes where it got to";
  EXPECT_FLOAT_EQ(robber.Health, 100);
  EXPECT_FALSE(rocket->Ready()) << "the second after the explosion";
  // With the explosion at about 2 s, the wait ends near 3 s: not ready at 3.0 s, ready at 3.2 s.
  // The camera has gone back to the robber at the explosion already, not at the end of the wait.
  Seconds(0.9f);
  EXPECT_FALSE(rocket->Ready());
  Seconds(0.2f);
  EXPECT_TRUE(rocket->Ready());
  EXPECT_FALSE(rocket->object().activeSelf());
}

TEST_F(RocketTest, TheExplosionHurtsEveryVehicleInsideItsRadiusExactlyOnce) {
  RobberCar& robber = Robber({0, 1, 0});
  // The two police cars stand 6 and 9 units from the explosion, on either side of the radius of 8.
  PoliceCar& near = Cop({0, 1, -6});
  PoliceCar& far = Cop({0, 1, -9});
  Frames(1);
  rocket->transform().SetPosition({0, 1, 0});
  rocket->Explode();
  // The extra frames give a second hit time to show: it would leave 40 instead of 70.
  Frames(3);
  EXPECT_FLOAT_EQ(robber.Health, 70);
  EXPECT_FLOAT_EQ(near.Health, 70) << "police cars are not spared";
  EXPECT_FLOAT_EQ(far.Health, 100);
}

TEST_F(RocketTest, TouchingTheGroundEndsTheFlightAtOnce) {
  Ground();
  RobberCar& robber = Robber({0, 1, 4});
  Frames(1);
  rocket->Speed = 30;
  // Far longer than the 2 s run below, so it cannot be the time-out that ends the flight.
  rocket->ExplodeTimeOut = 10;
  rocket->CallOn();
  Seconds(2);
  EXPECT_FALSE(rocket->LaunchId);
  EXPECT_LT(robber.Health, 100) << "it came down on the robber";
}

TEST_F(RocketTest, TheOverlayLaunchesTheRocketAndTheButtonWaitsUntilItIsReady) {
  Ground();
  Robber({0, 1, 0});
  engine::Engine::BuildScope scope(engine);
  engine::SceneObject& reticle = level->CreateObject("Sniper");
  auto& sniper = reticle.AddComponent<Sniper>();
  Connect(sniper);
  units->units.Sniper = sniper;
  reticle.SetActive(false);
  auto& root = level->CreateObject("Catalogue").AddComponent<PlayerActionsCollection>();
  auto& strike = level->CreateObject("Rocket", &root.transform()).AddComponent<PlayerAction>();
  strike.Type = {1, 1};
  strike.ActionType = ActionType::Shoot;
  strike.Price = 10;
  Connect(strike);
  auto& buttons = level->CreateObject("Bar").AddComponent<Buttons>();
  Connect(buttons);
  units->catalogue = &root;
  units->unlimited = true;
  Frames(1);
  root.Init();
  SLS::Data().ActiveActions.Set(ActionSlot::Shooting, 1);

  // The click opens the overlay in rocket mode and switches all four buttons off; the launch
  // itself comes only from Shoot.
  buttons.ButtonClick(ActionSlot::Shooting);
  EXPECT_TRUE(reticle.activeSelf());
  EXPECT_EQ(sniper.ShootMode, ShootMode::Rocket);
  EXPECT_EQ(units->btnActive, (std::array<bool, 4>{false, false, false, false}));
  sniper.Shoot();
  EXPECT_FALSE(reticle.activeSelf()) << "closed at once in rocket mode";
  EXPECT_TRUE(rocket->LaunchId);
  // Gives the buttons back by hand, so that the refusal of the second click comes from the rocket
  // in flight and not from a switched-off bar.
  units->RestoreButtons(-1);
  buttons.ButtonClick(ActionSlot::Shooting);
  EXPECT_FALSE(reticle.activeSelf()) << "not while the rocket flies";
}

// The rocket's Reset sets the time scale back to 1 only when no pause (time scale 0: a panel,
// the tutorial, the aim) and no open roadblock window holds it; as the last writer it would
// otherwise end their freeze or slow motion a second after its explosion.
TEST_F(RocketTest, ItsResetHandsBackOnlyATimeScaleNobodyElseHolds) {
  engine::SceneObject& o = level->CreateObject("BlockTimer");
  auto& window = o.AddComponent<BlockTimer>();
  units->blockTimer = &window;
  rocket->object().SetActive(true);
  // The window was neither connected nor started; setting isGoing by hand is enough to make it
  // count as open.
  window.isGoing = true;
  engine::Time::timeScale = 0.1f;
  rocket->Reset();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.1f) << "the roadblock window's slow motion";
  // The window is closed now, but the scale is 0: a pause alone must also keep Reset from writing.
  window.isGoing = false;
  engine::Time::timeScale = 0;
  rocket->Reset();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0) << "a panel's pause";
  // Neither a pause nor held by an open window, so Reset writes 1 over it.
  engine::Time::timeScale = 0.5f;
  rocket->Reset();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  EXPECT_TRUE(rocket->Ready());
}

}  // namespace
}  // namespace pursuit
