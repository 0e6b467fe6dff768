// A level's start in the whole game: the meter, the bar, and the tank's advertisement.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actions/block_timer.h"
#include "game/actions/buttons.h"
#include "game/actions/rocket.h"
#include "game/actions/sniper.h"
#include "game/core/game_script.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "game/economy/energy_bar.h"
#include "game/shell/action_slot.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"
#include "tests/game/core/level_fixture.h"

namespace pursuit {
namespace {

class ChaseStartTest : public testing::LevelFixture {
 protected:
  bool LooksActive(int i) { return main().Btns[i]->color == main().startBtnBackColor; }
};

TEST_F(ChaseStartTest, ALevelStartsWithAFullMeterAndTheButtonsItOffers) {
  InLevel(2);  // police, shooting and the tank; no roadblocks
  EXPECT_TRUE(main().EnergyBar->object().activeSelf());
  EXPECT_EQ(main().EnergyBar->Energy, 300);
  EXPECT_EQ(main().EnergyBar->EnergyValueText->text, "300");
  EXPECT_TRUE(main().Buttons->object().activeSelf());
  // Index 2 is the roadblock button, the one this level lacks.
  EXPECT_EQ(main().IsBtnActive, (std::array<bool, 4>{true, true, false, true}));
  EXPECT_TRUE(LooksActive(0));
  EXPECT_FALSE(LooksActive(2));
  EXPECT_TRUE(main().btnsThirdChild[2]->object().activeSelf()) << "the lock of a button the level lacks";
  EXPECT_FALSE(main().btnsThirdChild[0]->object().activeSelf());
  EXPECT_EQ(main().btnsSecondChild[0]->text, "100");
  EXPECT_EQ(main().btnsSecondChild[3]->text, "") << "the tank is free";
  EXPECT_EQ(main().Buttons->copCountsText[0]->text, "0/4");
  ASSERT_NE(Car::Robber, nullptr);
  EXPECT_EQ(Car::RobCount, 1);
}

TEST_F(ChaseStartTest, APoliceCarCostsItsPriceAndTheTankAnAdvertisement) {
  InLevel(2);
  main().Buttons->ButtonClick(0);
  Frames(1);
  EXPECT_EQ(Car::CopsCount, 1);
  // The full 300 less the price of 100. The tank later leaves these 200 untouched, as the
  // advertisement pays for it.
  EXPECT_EQ(main().EnergyBar->Energy, 200);
  EXPECT_EQ(main().Buttons->copCountsText[0]->text, "1/4");
  main().Buttons->ButtonClick(3);
  EXPECT_EQ(engine::Time::timeScale, 0) << "the chase waits behind the advertisement";
  // Frames still pass at time scale 0, and within three of them the advertisement ends and the
  // tank has joined the chase.
  Frames(3);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(Car::CopsCount, 2);
  ASSERT_NE(Car::Cops[1], nullptr);
  EXPECT_EQ(Car::Cops[1]->object().name, "tank");
  EXPECT_EQ(main().EnergyBar->Energy, 200);
}

// The police button is greyed while the tank's advertisement plays; a request refused, or an
// advertisement skipped, brings no tank and so nothing else would give the button back.
TEST_F(ChaseStartTest, ATankAdvertisementRefusedOrSkippedLeavesThePoliceButtonPressable) {
  for (engine::AdMode mode : {engine::AdMode::Never, engine::AdMode::Ready}) {
    SCOPED_TRACE(std::string(engine::Name(mode)));
    WithAds(mode);
    InLevel(2);
    main().Buttons->ButtonClick(3);
    Frames(2);
    if (mode == engine::AdMode::Ready) {
      ASSERT_TRUE(host->publisher().IsShowing());
      EXPECT_FALSE(main().IsBtnActive[0]) << "not while the advertisement plays";
      host->publisher().Close();  // skipped during its countdown: no tank
      Frames(2);
    }
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(Car::CopsCount, 0);
    EXPECT_TRUE(main().IsBtnActive[0]);
    EXPECT_TRUE(LooksActive(0));
    main().Buttons->ButtonClick(0);
    Frames(1);
    EXPECT_EQ(Car::CopsCount, 1);
  }
}

// For the second after its explosion the rocket is not ready: its button says so, a press
// costs nothing, and it looks ready again the moment the rocket is.
TEST_F(ChaseStartTest, TheRocketsButtonLooksInactiveUntilTheRocketIsReadyAgain) {
  record().Energy.SetValue(2000);
  record().ActiveActions.Set(ActionSlot::Shooting, 1);
  InLevel(2);
  main().Buttons->ButtonClick(ActionSlot::Shooting);
  LevelUnits& units = GameScript::Instance()->Units;
  ASSERT_TRUE(units.Rocket && units.Sniper);
  Rocket& rocket = *units.Rocket;
  units.Sniper->Shoot();
  ASSERT_TRUE(FramesUntil([&] { return !rocket.LaunchId; }, 40 * 5)) << "it never came down";
  Frames(1);
  EXPECT_FALSE(rocket.Ready());
  EXPECT_TRUE(LooksActive(0));
  EXPECT_FALSE(LooksActive(1));
  const float energy = main().EnergyBar->Energy;
  main().Buttons->ButtonClick(ActionSlot::Shooting);
  EXPECT_EQ(main().EnergyBar->Energy, energy);
  ASSERT_TRUE(FramesUntil([&] { return rocket.Ready(); }, 60));
  EXPECT_TRUE(LooksActive(1));
}

TEST_F(ChaseStartTest, TheRoadblockButtonChargesAndOpensTheWindowUntilItCloses) {
  InLevel(3);
  main().Buttons->ButtonClick(2);
  // The full 300 less 50, charged at the click and not when a roadblock is placed.
  EXPECT_EQ(main().EnergyBar->Energy, 250);
  ASSERT_NE(main().BlockTimer, nullptr);
  EXPECT_TRUE(main().BlockTimer->isGoing);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, main().BlockTimer->timeScale);
  EXPECT_EQ(main().IsBtnActive, (std::array<bool, 4>{false, false, false, false})) << "while roadblocks are placed";
  // No roadblock is placed here, so the window has to close by itself. Level 3 offers all four
  // buttons, and each comes back.
  ASSERT_TRUE(FramesUntil([&] { return !main().BlockTimer->isGoing; }, 400));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
  EXPECT_EQ(main().IsBtnActive, (std::array<bool, 4>{true, true, true, true}));
}

// Names of the live objects of a scene, children included.
void Names(const engine::SceneObject& o, std::vector<std::string>& out) {
  // A destroyed object can still hang in its scene; it is skipped together with its children.
  if (o.destroyed()) return;
  out.push_back(o.name);
  for (const auto& c : o.children()) Names(*c, out);
}

TEST_F(ChaseStartTest, TheChasesEffectsLiveInTheLevelAndGoWithIt) {
  InLevel(2);
  main().Buttons->ButtonClick(0);  // a puff on the new car
  Frames(1);
  Car::Robber->TakeDamage(Car::Robber->MaxHealth * 0.15f);  // past the first drop, whatever the level's health
  engine::Instantiate(*main().OnCollisionEffect, {0, 1, 0}, glm::quat(1, 0, 0, 0));  // as a hard hit makes
  Frames(1);
  auto namesIn = [&](int buildIndex) {
    std::vector<std::string> names;
    for (const auto& scene : host->engine().scenes())
      if (scene->isLoaded() && scene->buildIndex() == buildIndex)
        for (const auto& root : scene->roots()) Names(*root, names);
    return names;
  };
  auto has = [](const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  std::vector<std::string> level = namesIn(2), shell = namesIn(0);
  for (const char* effect : {"puff", "money_drop", "sparks"}) {
    EXPECT_TRUE(has(level, effect)) << effect;
    EXPECT_FALSE(has(shell, effect)) << effect;
  }
  main().LevelLoader->LoadHab(false, true);
  Frames(3);
  shell = namesIn(0);
  for (const char* effect : {"puff", "money_drop", "sparks"}) EXPECT_FALSE(has(shell, effect)) << effect;
}

}  // namespace
}  // namespace pursuit
