// The aim overlay: one fire per opening, the sweep, shots on the robber, on a police car and
// on nothing, and the overlay's closing.
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/car_controller.h"
#include "game/actions/sniper.h"
#include "tests/game/actions/units_fixture.h"

namespace pursuit {
namespace {

using testing::UnitsTest;

class SniperTest : public UnitsTest {
 protected:
  void SetUp() override {
    Ground();
    Camera({0, 12, -20}, {0, 1, 0});
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& canvas = level->CreateObject("AimCanvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& reticle = level->CreateObject("Sniper", &canvas.transform());
    auto& rect = reticle.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    sniper = &reticle.AddComponent<Sniper>();
    Connect(*sniper);
    reticle.SetActive(false);
    units->units.Sniper = sniper;
  }
  // A car that the shot can skid: a controller in control.
  template <class T>
  T& Target(glm::vec3 at) {
    return Vehicle<T>(at, [](T& car, engine::SceneObject& o) {
      o.tag = std::is_same_v<T, RobberCar> ? "Player" : "CopCar";
      car.carController = &o.AddComponent<engine::CarController>();
    });
  }
  // Opens the overlay with the reticle held still over the point.
  void AimAt(glm::vec3 world) {
    sniper->speedX = 0;
    sniper->speed = 1000;
    sniper->SetActiveSniper(true, ShootMode::Sniper);
    Frames(1);
    glm::vec3 v = units->units.Camera->Camera->WorldToViewportPoint(world);
    glm::vec3 r = units->units.Camera->Camera->WorldToViewportPoint(Car::Robber->transform().position());
    // The reticle rides on the robber; an offset moves it onto another point.
    sniper->currentX = (glm::vec2(v) - glm::vec2(r)) * glm::vec2(1080, 1920);
    Frames(1);
  }

  Sniper* sniper = nullptr;
};

TEST_F(SniperTest, AShotOnTheRobberHurtsSkidsAndTapsOnceAndASecondFireDoesNothing) {
  RobberCar& robber = Target<RobberCar>({0, 1, 0});
  Frames(1);
  AimAt(robber.transform().position());
  EXPECT_TRUE(units->sniperText);
  EXPECT_EQ(units->units.Camera->TargetFOV, 35);
  engine::log::MemorySink logs;
  sniper->Shoot();
  EXPECT_FLOAT_EQ(robber.Health, 50);
  EXPECT_EQ(CountLines(logs, "Shooted Robber!"), 1);
  EXPECT_EQ(Haptics::lightTaps, 1);
  EXPECT_FALSE(robber.carController->controls.controlEnabled);
  EXPECT_EQ(std::abs(robber.carController->controls.steer), 1);
  EXPECT_FALSE(units->sniperText);
  sniper->Shoot();
  EXPECT_FLOAT_EQ(robber.Health, 50) << "one fire per opening";
  // Closed 0.5 s of real time later, even with the chase frozen; the buttons come back.
  engine::Time::timeScale = 0;
  for (int i = 0; i < 24; ++i) Frames(1);
  EXPECT_TRUE(sniper->object().activeSelf());
  Frames(2);
  EXPECT_FALSE(sniper->object().activeSelf());
  EXPECT_EQ(units->shownActive, (std::array<int, 4>{1, 1, 1, 1}));
  EXPECT_TRUE(robber.carController->controls.controlEnabled);
  EXPECT_EQ(units->units.Camera->TargetFOV, units->units.Camera->startFOV);
}

TEST_F(SniperTest, AShotOnAPoliceCarHurtsAndSkidsItWithoutATap) {
  Target<RobberCar>({0, 1, 0});
  PoliceCar& cop = Target<PoliceCar>({6, 1, 0});
  cop.object().tag = "CopCar";
  Frames(1);
  AimAt(cop.transform().position());
  engine::log::MemorySink logs;
  float before = cop.Health;
  sniper->Shoot();
  EXPECT_FLOAT_EQ(cop.Health, before - 50);
  EXPECT_EQ(CountLines(logs, "Shooted Cop!"), 1);
  EXPECT_EQ(Haptics::lightTaps, 0);
  EXPECT_FALSE(cop.carController->controls.controlEnabled);
}

TEST_F(SniperTest, AMissStillClosesAfterHalfASecondAndGivesTheButtonsBack) {
  RobberCar& robber = Target<RobberCar>({0, 1, 0});
  Frames(1);
  AimAt({0, 400, 300});  // the sky
  units->DisableButtons();
  sniper->Shoot();
  EXPECT_FLOAT_EQ(robber.Health, 100);
  Seconds(0.45f);
  EXPECT_TRUE(sniper->object().activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(sniper->object().activeSelf());
  EXPECT_EQ(units->shownActive, (std::array<int, 4>{1, 1, 1, 1}));
}

TEST_F(SniperTest, TheSweepTakesFourSecondsFromBoundToBoundAndGoesOnAfterAReopening) {
  Target<RobberCar>({0, 1, 0});
  Frames(1);
  sniper->currentX.x = 200;
  sniper->SetActiveSniper(true, ShootMode::Sniper);
  Frames(1);  // turns at the bound and takes the first step
  EXPECT_FALSE(sniper->goRight);
  Frames(199);  // 200 steps of 0.02 s
  EXPECT_NEAR(sniper->currentX.x, -200, 0.01f);
  sniper->SetActiveSniper(false, ShootMode::Sniper);
  Seconds(1);
  sniper->SetActiveSniper(true, ShootMode::Sniper);
  EXPECT_NEAR(sniper->currentX.x, -200, 0.01f) << "nothing moved while closed";
  Frames(2);
  EXPECT_TRUE(sniper->goRight);
  EXPECT_GT(sniper->currentX.x, -200);
}

}  // namespace
}  // namespace pursuit
