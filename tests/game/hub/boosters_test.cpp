// The booster buttons and the town's stages in the hub.
#include <limits>

#include "engine/ui/text.h"
#include "game/core/win_ui.h"
#include "game/economy/hub_bar.h"
#include "game/economy/money.h"
#include "game/util/haptics.h"
#include "tests/game/hub/hub_fixture.h"

namespace pursuit {
namespace {

using testing::HubTest;

class BoostersTest : public HubTest {
 protected:
  std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
  bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
};

// Each booster has its own price, so the money goes 1000, 800, 600, 400 although the first booster
// already asks 250. The third upgrade fills the need of 3: the count returns to 0, the need grows
// to 4 and the energy rises from 300 to 350.
TEST_F(BoostersTest, PurchasesRaiseLevelBonusAndPriceAndTheThirdRaisesTheStage) {
  InHub(1, [](Data& d) { d.Money.SetValue(1000); });
  CarButton& money = Booster(Boosters::MoneyBoost);
  EXPECT_EQ(money.cost, 200);
  money.Upgrade();
  EXPECT_EQ(record().Money.Value(), 800);
  EXPECT_EQ(record().BoostersLvl[0], 1);
  EXPECT_EQ(record().BoostersValue[0], 10);
  EXPECT_EQ(money.cost, 250);
  EXPECT_EQ(Text(money.updateCostText), "250");
  EXPECT_EQ(Text(money.worldUpdateText), "+10% ");
  EXPECT_EQ(Reports("upgrade"), std::vector<std::string>{R"(["MoneyBoost",10,1])"});

  Booster(Boosters::DamageBoost).Upgrade();
  EXPECT_EQ(record().Stage.Value(), 1);
  EXPECT_EQ(record().Upgrades.Value(), 2);
  Booster(Boosters::ArmourBoost).Upgrade();
  EXPECT_EQ(record().Money.Value(), 400);
  EXPECT_EQ(record().Stage.Value(), 2);
  EXPECT_EQ(record().UpgradesNeeded.Value(), 4);
  EXPECT_EQ(record().Upgrades.Value(), 0);
  EXPECT_EQ(record().Energy.Value(), 350);
  EXPECT_EQ(Text(rob().plusEnergy), "+50");
  EXPECT_EQ(Text(rob().newNextLevel), "2");
  EXPECT_EQ(Text(hub().EnergyBar->energyText), "350");
  EXPECT_TRUE(Shown(rob().newLevelPanel));
  EXPECT_FALSE(Shown(rob().barPanel));
  // The panel waits in real time, paused or not.
  engine::Time::timeScale = 0;
  // With the time scale at 0 a wait in game time would never end. The panel must still be up after
  // 96 frames and gone by 102.
  Frames(96);
  EXPECT_TRUE(Shown(rob().newLevelPanel));
  Frames(6);
  EXPECT_FALSE(Shown(rob().newLevelPanel));
  EXPECT_TRUE(Shown(rob().barPanel));
}

// The price is 200, so 199 is the largest sum that must be refused, with neither money nor level
// touched.
TEST_F(BoostersTest, MoneyEqualToThePriceBuysAndOneLessShowsTheNotice) {
  InHub(1, [](Data& d) { d.Money.SetValue(199); });
  CarButton& damage = Booster(Boosters::DamageBoost);
  EXPECT_TRUE(Shown(damage.AdButton));
  damage.Upgrade();
  EXPECT_EQ(record().Money.Value(), 199);
  EXPECT_EQ(record().BoostersLvl[1], 0);
  EXPECT_TRUE(Shown(hub().NeedMoney));
  Frames(60);
  damage.Upgrade();  // a second try starts the 3 s again
  // These 100 frames end 160 after the first try. The notice lasts less than 130 frames, as the
  // next check shows, so it is still up only because the second try restarted it.
  Frames(100);
  EXPECT_TRUE(Shown(hub().NeedMoney));
  Frames(30);
  EXPECT_FALSE(Shown(hub().NeedMoney));

  // SetMoney adds to what is there: 199 + 1 = 200, which the purchase below spends down to 0.
  main().Money->SetMoney(1);
  for (auto& b : CarButton::btnsList)
    if (b) b->UpdateButton();
  EXPECT_FALSE(Shown(damage.AdButton));
  // Offers reported so far are counted first, since the refusal above and the hub's start may have
  // added some; only the three that follow the purchase matter.
  const size_t offers = Reports("ad_offer").size();
  damage.Upgrade();
  EXPECT_EQ(record().Money.Value(), 0);
  EXPECT_EQ(record().BoostersLvl[1], 1);
  // Every button looks at the new money: all three now offer their advertisement.
  EXPECT_TRUE(Shown(Booster(Boosters::MoneyBoost).AdButton));
  EXPECT_TRUE(Shown(damage.AdButton));
  EXPECT_EQ(Reports("ad_offer").size(), offers + 3);
}

// Of 250 the first upgrade takes 200, so the 50 left cannot pay the new price of 250. RealUpgrade
// is the path that takes no payment, and it must stay silent too.
TEST_F(BoostersTest, APurchaseGivesOneLightTapAndARefusedOrFreeUpgradeNone) {
  InHub(1, [](Data& d) { d.Money.SetValue(250); });
  Haptics::Reset();
  CarButton& armour = Booster(Boosters::ArmourBoost);
  armour.Upgrade();
  EXPECT_EQ(Haptics::lightTaps, 1);
  armour.Upgrade();  // 50 left, 250 asked
  armour.RealUpgrade();
  EXPECT_EQ(Haptics::lightTaps, 1);
  EXPECT_EQ(Haptics::mediumTaps, 0);
  // The tap counters are static and outlive the fixture, so they are cleared for whatever test
  // runs next.
  Haptics::Reset();
}

// Seven stage-ups take the stage from 1 to 8 and the energy from 300 to 300 + 7 * 50 = 650.
TEST_F(BoostersTest, UpgradesNeededGrowsToSevenAndTheEnergyStopsAtAThousand) {
  InHub();
  std::vector<int> needed;
  for (int i = 0; i < 39; ++i) {  // 3 + 4 + 5 + 6 + 7 + 7 + 7
    // The stage is read before the call because one call counts one upgrade and may raise the
    // stage at once; the new need is noted just when it did.
    int stage = record().Stage.Value();
    rob().CheckUpgradeStage();
    if (record().Stage.Value() != stage) needed.push_back(record().UpgradesNeeded.Value());
  }
  EXPECT_EQ(needed, (std::vector<int>{4, 5, 6, 7, 7, 7, 7}));
  EXPECT_EQ(record().Stage.Value(), 8);
  EXPECT_EQ(record().Energy.Value(), 650);

  struct Case {
    int energy;
    std::string shown;
    int after;
  };
  // "MAX" is shown when the full step of 50 does not fit: 980 would become 1030 and stops at 1000.
  // From 950 the step lands exactly on 1000, so it still reads "+50".
  for (const Case& c : {Case{1000, "MAX", 1000}, Case{980, "MAX", 1000}, Case{950, "+50", 1000}}) {
    SCOPED_TRACE(c.energy);
    record().Energy.SetValue(c.energy);
    // One upgrade short of the need, so the single call below must raise the stage.
    record().Upgrades.SetValue(record().UpgradesNeeded.Value() - 1);
    rob().CheckUpgradeStage();
    EXPECT_EQ(rob().plusEnergy->text, c.shown);
    EXPECT_EQ(record().Energy.Value(), c.after);
  }
}

// The 50 in hand could not buy at 200, so the level can only come from the reward, and the money
// must stay at 50.
TEST_F(BoostersTest, AFreeUpgradeChangesAllButTheMoneyAndEndsTheChainOfOffers) {
  InHub(1, [](Data& d) { d.Money.SetValue(50); });
  Booster(Boosters::DamageBoost).ShowAds();
  Frames(3);
  EXPECT_EQ(record().BoostersLvl[1], 1);
  EXPECT_EQ(record().BoostersValue[1], 10);
  EXPECT_EQ(Booster(Boosters::DamageBoost).cost, 250);
  EXPECT_EQ(record().Upgrades.Value(), 2) << "the screen's follow-up money booster upgrade counts too";
  EXPECT_EQ(record().Money.Value(), 50);
  // The item collection screen follows every reward with a money booster offer, which pays
  // a free money upgrade; that one asks for no further advertisement.
  EXPECT_EQ(record().BoostersLvl[0], 1);
  EXPECT_EQ(Requests("upgrade_money_boost"), 1u);
  Frames(10);
  EXPECT_EQ(record().BoostersLvl[0], 1);
  // Both reports end in 2, where the paid purchase in the first test ended in 1 with the same
  // value of 10: the last field tells free from paid.
  EXPECT_EQ(Reports("upgrade"), (std::vector<std::string>{R"(["DamageBoost",10,2])", R"(["MoneyBoost",10,2])"}));
}

TEST_F(BoostersTest, TheHubRedrawsCellsStageAndOpenedPoliceCarsFromTheRecord) {
  InHub(1, [](Data& d) {
    d.Upgrades.SetValue(2);
    d.UpgradesNeeded.SetValue(4);
    d.Stage.SetValue(3);
    d.Items.Set(static_cast<int>(Item::Cop_4), 2);
  });
  int cells = 0, filled = 0;
  for (size_t i = 0; i < rob().gridCells.size(); ++i) {
    cells += rob().gridCells[i]->activeSelf();
    // A fill counts only inside a visible cell, since a hidden cell's fill may keep its own active
    // flag.
    filled += rob().gridCells[i]->activeSelf() && rob().gridCellsFill[i]->activeSelf();
  }
  EXPECT_EQ(cells, 4);
  EXPECT_EQ(filled, 2);
  EXPECT_EQ(rob().curLvl->text, "3");
  EXPECT_EQ(rob().nextLvl->text, "4");
  ASSERT_EQ(rob().copCars.size(), 4u);
  // The fourth car shows because Cop_4 was set to 2 above; the first shows without being set here.
  EXPECT_EQ((std::vector<bool>{rob().copCars[0]->activeSelf(), rob().copCars[1]->activeSelf(),
                               rob().copCars[2]->activeSelf(), rob().copCars[3]->activeSelf()}),
            (std::vector<bool>{true, false, false, true}));
  // Stage 3 has index 2, and the buildings of the other stages must be hidden, not merely left
  // behind.
  for (size_t k = 0; k < rob().stages.size(); ++k)
    for (auto& b : rob().stages[k].Builds) EXPECT_EQ(b->activeSelf(), k == 2) << "stage " << k + 1;
}

// Money, stages and boosters at the integer's limit stay there: nothing wraps to negative.
TEST_F(BoostersTest, ValuesAtTheLimitStopThereInPurchasesStagesAndRewards) {
  constexpr int kMax = std::numeric_limits<int>::max();
  InHub(3, [](Data& d) {
    d.Money.SetValue(kMax);
    d.BoostersLvl.SetValues({kMax, 0, kMax});
    d.BoostersValue.SetValues({kMax, 0, kMax});
    d.Stage.SetValue(kMax);
    // Two upgrades are already counted against the default need of 3, so the one purchase below
    // also raises the stage.
    d.Upgrades.SetValue(2);
    d.Energy.SetValue(kMax);
  });
  CarButton& money = Booster(Boosters::MoneyBoost);
  EXPECT_EQ(money.cost, kMax);
  EXPECT_EQ(rob().nextLvl->text, std::to_string(kMax));
  // Money and price are both kMax, so the purchase is just affordable and leaves exactly 0, while
  // level, value and the next price have nowhere higher to go.
  money.Upgrade();
  EXPECT_EQ(record().Money.Value(), 0);
  EXPECT_EQ(record().BoostersLvl[0], kMax);
  EXPECT_EQ(record().BoostersValue[0], kMax);
  EXPECT_EQ(money.cost, kMax);
  EXPECT_EQ(record().Stage.Value(), kMax) << "the third upgrade's stage-up";
  EXPECT_EQ(record().Energy.Value(), 1000);

  // Only 5 below the limit, so a larger reward would overflow if it were simply added.
  record().Money.SetValue(kMax - 5);
  main().LevelLoader->LoadLevel(3);
  ASSERT_TRUE(FramesUntil([&] { return In("Level3"); }, 20));
  Frames(2);
  main().WinUI->Show();
  EXPECT_EQ(record().Money.Value(), kMax);
  EXPECT_EQ(main().WinUI->money, kMax);
  // Paying once more with the money already at the limit must leave it there.
  main().WinUI->GiveReward();
  EXPECT_EQ(record().Money.Value(), kMax);
}

}  // namespace
}  // namespace pursuit
