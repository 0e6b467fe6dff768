// The energy meter: its start, spends, refill clamps, "∞", and the full-energy reward.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/energy_bar.h"
#include "game/economy/hub_bar.h"
#include "tests/game/chase_fixture.h"

namespace pursuit {
namespace {

using testing::ChaseTest;

// The shell stands in for both the energy source and the action buttons, so a test sets energy or
// unlimited on it and reads the buttons' looks back from it.
class EnergyBarTest : public ChaseTest {
 protected:
  void SetUp() override {
    Robber();
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& o = level->CreateObject("EnergyBar");
    fill = &level->CreateObject("Fill", &o.transform()).AddComponent<engine::Image>();
    label = &level->CreateObject("Value", &o.transform()).AddComponent<engine::Text>();
    bar = &o.AddComponent<EnergyBar>();
    bar->fill = fill;
    bar->energyPort = shell;
    bar->actionBar = shell;
    engine::SceneObject& root = level->CreateObject("Catalogue");
    auto& c = root.AddComponent<PlayerActionsCollection>();
    // The four entries cost 100, 200, 300 and 400, so the number of lit buttons tells which energy
    // the bar compared with.
    for (int type = 0; type < 4; ++type) {
      auto& a = level->CreateObject("Entry", &root.transform()).AddComponent<PlayerAction>();
      a.Type = {type, 0};
      a.Price = 100 * (type + 1);
      Connect(a);
    }
    shell->catalogue = &c;
  }
  void Show() {
    Frames(1);
    shell->catalogue->Init();
    bar->ShowEnergy();
  }
  float Fill() const { return fill->fillAmount(); }

  EnergyBar* bar = nullptr;
  engine::Image* fill = nullptr;
  engine::Text* label = nullptr;
};

// 300 less 120 leaves 180, and 180 / 300 fills 0.6 of the bar; one second of refill then makes it
// 190.
TEST_F(EnergyBarTest, ALevelStartsFullSpendsShowAndTheRefillAddsTenASecond) {
  Show();
  EXPECT_EQ(bar->Energy, 300);
  bar->UpdateBar(-120);
  EXPECT_EQ(label->text, "180");
  EXPECT_FLOAT_EQ(Fill(), 0.6f);
  Seconds(1);
  EXPECT_EQ(label->text, "190");
}

// From 295 a full step of ten would reach 305, so the meter is held at 300. From -40 the same step
// would give -30, but the refill goes straight to 0.
TEST_F(EnergyBarTest, TheRefillStopsAtTheMaximumAndLiftsANegativeMeterToZero) {
  Show();
  bar->Energy = 295;
  Seconds(1);
  EXPECT_EQ(bar->Energy, 300);
  bar->UpdateBar(-340);  // three spends in a row may go below 0
  EXPECT_EQ(label->text, "-40");
  Seconds(1);
  EXPECT_EQ(bar->Energy, 0);
}

TEST_F(EnergyBarTest, TheButtonsShowWhatCanBeAffordedAndKeepTheirOwnState) {
  Show();
  bar->UpdateBar(-50);  // 250: the first two of 100, 200, 300, 400
  // The looks follow the shell's energy, which this test copies over by hand; the spend of 0 then
  // redraws the buttons without changing the meter.
  shell->energy = bar->Energy;
  bar->UpdateBar(0);
  EXPECT_EQ(shell->shownActive, (std::array<int, 4>{1, 1, 0, 0}));
  EXPECT_EQ(shell->btnActive, (std::array<bool, 4>{true, true, true, true})) << "looks only";
}

TEST_F(EnergyBarTest, UnlimitedEnergyReadsInfinityAndIsNotSpent) {
  Show();
  shell->unlimited = true;
  bar->UpdateBar(-100);
  EXPECT_EQ(label->text, "∞");
  EXPECT_EQ(Fill(), 1);
  EXPECT_EQ(bar->Energy, 300);
  EXPECT_EQ(shell->shownActive, (std::array<int, 4>{1, 1, 1, 1}));
}

// One refill gives 300 - 100 + 10 = 210; a second one left running beside it would give 220.
TEST_F(EnergyBarTest, ShowingItAgainKeepsOneRefill) {
  Show();
  bar->ShowEnergy();  // a restarted level
  bar->UpdateBar(-100);
  Seconds(1);
  EXPECT_EQ(bar->Energy, 210);
}

// A refill still running would have brought the 200 to 220 after two seconds.
TEST_F(EnergyBarTest, HidingStopsTheRefill) {
  Show();
  bar->UpdateBar(-100);
  bar->HideEnergy();
  Seconds(2);
  EXPECT_EQ(bar->Energy, 200);
}

}  // namespace
}  // namespace pursuit

namespace pursuit {
namespace {

class HubEnergyTest : public testing::ChaseTest {
 protected:
  engine::SceneObject& Hub() {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& badge = level->CreateObject("HubEnergy");
    auto& bar = badge.AddComponent<HubBar>();
    bar.energyText = &badge.AddComponent<engine::Text>();
    // The badge starts hidden, so a visible badge later can only come from the button component
    // that holds it. The hub is built anew for each level because the check is made as it starts.
    badge.SetActive(false);
    level->CreateObject("HubCanvas").AddComponent<EneregyButton>().button = badge;
    return badge;
  }
};

TEST_F(HubEnergyTest, TheHubShowsTheMaximumEnergyFromTheSecondLevelOn) {
  SLS::Data().Energy.SetValue(350);
  engine::SceneObject& first = Hub();
  Frames(2);
  EXPECT_FALSE(first.activeSelf()) << "level 1";
  SLS::Data().Level.SetValue(2);
  engine::SceneObject& second = Hub();
  Frames(2);
  ASSERT_TRUE(second.activeSelf());
  EXPECT_EQ(second.GetComponent<engine::Text>()->text, "350");
}

}  // namespace
}  // namespace pursuit
