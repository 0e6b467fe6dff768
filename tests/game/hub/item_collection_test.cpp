// The item collection screen after a win and from the hub, and the hub's grids.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/view/animator.h"
#include "game/ads/ads_helper.h"
#include "game/core/win_ui.h"
#include "game/hub/camera_mover.h"
#include "game/actions/player_actions_collection.h"
#include "game/hub/grid_buttons.h"
#include "game/hub/item_grid.h"
#include "game/hub/item_button.h"
#include "game/hub/set_weapon.h"
#include "game/hub/start_game.h"
#include "tests/game/hub/hub_fixture.h"

namespace pursuit {
namespace {

using testing::HubTest;

// Helpers shared by the item tests. An item's stored number is its whole state: below 1 it is the
// share gathered so far, 1 is full but unopened, and 2 is opened.
class ItemTest : public HubTest {
 protected:
  // A missing object counts as hidden, because the null check comes before the call on it.
  bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
  float State(Item i) { return record().Items[static_cast<int>(i)]; }
  // The start button, the flight, and the set-up panel with its grids.
  void OpenSetUp() {
    // A failed assertion here leaves this helper but not the test that called it, so the caller
    // would go on with a closed panel.
    for (StartGame* s : host->engine().FindObjectsOfType<StartGame>()) s->StartGameButton();
    ASSERT_TRUE(FramesUntil([&] { return hub().SetWeapon->IsActive; }, 200));
    Frames(2);
  }
  // Returns a reference, so an item without a button has to throw; GoogleTest reports the
  // exception as a failure of the running test.
  ItemButton& Button(Item item) {
    for (ItemButton* b : host->engine().FindObjectsOfType<ItemButton>(true))
      if (b->item == item) return *b;
    throw std::runtime_error("no item button");
  }
};

TEST_F(ItemTest, ProgressFillsToExactlyOneSetsTheNewFlagAndOffersTheOpening) {
  struct Case {
    Item item;
    bool free;
  };
  // The same climb is run twice because the two items differ in how they open: Cop_3 gets the
  // button with an advertisement, Cop_2 the free one.
  for (const Case& c : {Case{Item::Cop_3, false}, Case{Item::Cop_2, true}}) {
    SCOPED_TRACE(Name(c.item));
    // The old host is destroyed before the next is built, so the two are never alive together and
    // each case begins with its own.
    host.reset();
    host = std::make_unique<GameHost>(Options());
    // 0.7 plus the 0.35 won below would be 1.05, so the sum has to be capped for the state to
    // equal exactly 1.
    InLevel(4, [&](Data& d) { d.Items.Set(static_cast<int>(c.item), 0.7f); });
    screen().Show(static_cast<int>(c.item), 0.35f, 2, false);
    EXPECT_EQ(State(c.item), 1.0f);
    EXPECT_EQ(record().NewItemCheck[0], 1);
    // The record already holds 1, while the screen still shows the old share and climbs to 100
    // over the next frames.
    EXPECT_EQ(screen().percentText->text, "70 %");
    EXPECT_EQ(Reports("upgrade").back(), "[\"" + std::string(Name(c.item)) + "\",100,0]");
    ASSERT_TRUE(FramesUntil([&] { return screen().spritesFill[static_cast<size_t>(c.item)]->fillAmount() == 1; }, 100));
    EXPECT_EQ(screen().percentText->text, "100 %");
    EXPECT_FALSE(Shown(screen().OpenButton) || Shown(screen().OpenButtonFree)) << "2 s of real time first";
    // With the time scale at 0, the button can appear only if its wait is counted in real time.
    engine::Time::timeScale = 0;
    Frames(82);
    EXPECT_EQ(Shown(screen().OpenButtonFree), c.free);
    EXPECT_EQ(Shown(screen().OpenButton), !c.free);
    // Refusing is offered only beside the advertisement, and later than it: still hidden when the
    // button appears, shown 102 frames on.
    if (!c.free) {
      EXPECT_EQ(Reports("ad_offer").back(), R"(["open_new_item"])");
      EXPECT_FALSE(Shown(screen().OpenNoThanks));
      Frames(102);
      EXPECT_TRUE(Shown(screen().OpenNoThanks));
    }
    // The time scale is static and outlives the host, so it is put back before the next case.
    engine::Time::timeScale = 1;
  }
}

TEST_F(ItemTest, AFullOrOpenedItemGainsNothingAndAWinForItGoesStraightToTheHub) {
  InLevel(3, [](Data& d) { d.Items.Set(static_cast<int>(Item::Shoot_2), 1); });
  // Setting currentItem by hand lets AddPercent run without the screen being shown. The full item
  // stays at 1 and Cop_1, already opened, stays at 2 instead of dropping to 1.
  screen().currentItem = static_cast<int>(Item::Shoot_2);
  screen().AddPercent(0.35f);
  EXPECT_EQ(State(Item::Shoot_2), 1.0f);
  screen().currentItem = static_cast<int>(Item::Cop_1);
  screen().AddPercent(0.5f);
  EXPECT_EQ(State(Item::Cop_1), 2.0f) << "an opened item stays opened";
  // With nothing to gain the panel stays closed and the hub is loaded at once, yet the win still
  // counts: level 3 becomes 4.
  screen().Show(static_cast<int>(Item::Shoot_2), 0.35f, 2, false);
  EXPECT_FALSE(Shown(screen().panel));
  ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 40));
  EXPECT_EQ(record().Level.Value(), 4);
}

TEST_F(ItemTest, TheAddAdvertisementCompletesTheItemThenOffersTheFreeOpeningAndAMoneyBoost) {
  // From 0 the win brings the item to 0.5, so it is unfinished and the screen offers an
  // advertisement for the rest.
  InLevel(5, [](Data& d) { d.Items.Set(static_cast<int>(Item::Block_2), 0.0f); });
  screen().Show(static_cast<int>(Item::Block_2), 0.5f, 2, false);
  ASSERT_TRUE(FramesUntil([&] { return Shown(screen().AddButton); }, 200));
  EXPECT_EQ(Reports("ad_offer").back(), R"(["add_percent_item"])");
  screen().Add();
  Frames(2);
  EXPECT_EQ(State(Item::Block_2), 1.0f);
  EXPECT_EQ(Reports("unlock"), std::vector<std::string>{R"(["Block_2",2])"});
  EXPECT_EQ(Requests("upgrade_money_boost"), 1u) << "every reward the screen sees ends with one";
  ASSERT_TRUE(FramesUntil([&] { return Shown(screen().OpenButtonFree); }, 200));
  EXPECT_FALSE(Shown(screen().OpenButton)) << "never a second advertisement for the same item";
  // Opens the item directly, moving it from 1 to 2. The single add_percent_item request counted
  // below belongs to Add.
  screen().RealOpen();
  EXPECT_EQ(State(Item::Block_2), 2.0f);
  EXPECT_TRUE(Shown(screen().OkButton));
  EXPECT_EQ(Requests("add_percent_item"), 1u);
}

TEST_F(ItemTest, LeavingForTheHubAsksForAnInterstitialFromLevelThree) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    host.reset();
    host = std::make_unique<GameHost>(Options());
    // The sink is emptied so that the count below covers this pass alone.
    logs.Clear();
    InLevel(level);
    screen().LoadHub();
    ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 20));
    EXPECT_EQ(record().Level.Value(), level + 1);
    // The level counts after it has gone up: leaving level 1 gives 2 and no advertisement, leaving
    // level 2 gives 3 and one.
    EXPECT_EQ(logs.Count("publisher: interstitial advertisement shown"), level + 1 > 2 ? 1u : 0u);
  }
}

TEST_F(ItemTest, ChoosingAnOpenedItemWritesTheActionAndALockedOneDoesNothing) {
  // ActiveActions[0] holds the choice within the police group, 0 for Cop_1 and 1 for Cop_2. Cop_3
  // is still locked, so clicking it leaves the 0 in place.
  InHub(2, [](Data& d) { d.Items.Set(static_cast<int>(Item::Cop_2), 2); });
  OpenSetUp();
  EXPECT_TRUE(Button(Item::Cop_1).Choosen());
  Button(Item::Cop_3).OnClick();
  EXPECT_EQ(record().ActiveActions[0], 0);
  Button(Item::Cop_2).OnClick();
  EXPECT_EQ(record().ActiveActions[0], 1);
  EXPECT_FALSE(Button(Item::Cop_1).Choosen());
  EXPECT_TRUE(Button(Item::Cop_2).Choosen());
  EXPECT_EQ(main().PlayerActionsCollection->GetActiveAction(0)->Type.y, 1) << "the action bar's next police car";
}

TEST_F(ItemTest, OpeningCop2FromTheHubNeedsAReadyAdvertisementButNoneIsShown) {
  // State 1 is what makes the button offer opening. Open then takes the item to 2 and chooses it
  // in the same call, without a click on the item.
  InHub(2, [](Data& d) { d.Items.Set(static_cast<int>(Item::Cop_2), 1); });
  OpenSetUp();
  ItemButton& cop2 = Button(Item::Cop_2);
  EXPECT_TRUE(Shown(cop2.OpenButton));
  cop2.Open();
  EXPECT_EQ(State(Item::Cop_2), 2.0f);
  EXPECT_TRUE(cop2.Choosen());
  EXPECT_EQ(record().ActiveActions[0], 1);
  EXPECT_FALSE(Shown(cop2.OpenButton));
  EXPECT_TRUE(Shown(screen().OkButton));
  EXPECT_EQ(Reports("unlock"), std::vector<std::string>{R"(["Cop_2",0])"});
  EXPECT_EQ(Requests("open_new_item"), 0u);
}

TEST_F(ItemTest, TheTabOfAGridWithANewItemClearsTheFlagAndHidesItsMarker) {
  InHub(3, [](Data& d) { d.NewItemCheck.Set(1, 1); });
  OpenSetUp();
  GridButtons& grids = *host->engine().FindObjectOfType<GridButtons>();
  EXPECT_TRUE(grids.NewItemCheck[1]->object().activeSelf());
  EXPECT_FALSE(grids.NewItemCheck[0]->object().activeSelf());
  grids.ShowGrid(1);
  EXPECT_EQ(record().NewItemCheck[1], 0);
  EXPECT_TRUE(grids.NewItemCheck[1]->GetTrigger("Hide"));
  EXPECT_TRUE(grids.grids[1]->object().activeSelf());
  EXPECT_FALSE(grids.grids[0]->object().activeSelf());
  // ShowGrid clears the flag and sets the trigger on the marker. The marker is expected to be
  // inactive once the flags have been checked again, as on a later visit.
  grids.CheckNewItem();
  EXPECT_FALSE(grids.NewItemCheck[1]->object().activeSelf()) << "a later visit shows no marker";
}

}  // namespace
}  // namespace pursuit
