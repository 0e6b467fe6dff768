// The action catalogue: keys, counts, the chosen variants and Enable.
#include <stdexcept>

#include "tests/game/chase_fixture.h"

namespace pursuit {
namespace {

using testing::ChaseTest;

class CatalogueTest : public ChaseTest {
 protected:
  // Entries are created in the order of the keys and named from a counter starting at 0, so the
  // third key becomes "entry2". Init is left to the caller, so a test can catch its error or
  // change the record first.
  PlayerActionsCollection& Catalogue(std::initializer_list<glm::ivec2> keys) {
    engine::Engine::BuildScope scope(engine);
    engine::SceneObject& root = level->CreateObject("Catalogue");
    auto& c = root.AddComponent<PlayerActionsCollection>();
    int n = 0;
    for (glm::ivec2 key : keys) {
      auto& a = level->CreateObject("Entry", &root.transform()).AddComponent<PlayerAction>();
      a.Type = key;
      a.Name = "entry" + std::to_string(n++);
      a.Price = 50;
      Connect(a);
    }
    return c;
  }
};

TEST_F(CatalogueTest, ADuplicateKeyNamesTheSecondEntryAndLeavesOutWhatFollows) {
  // The third key repeats (2, 1), so the error must carry "entry2", not the "entry1" that took the
  // key first.
  PlayerActionsCollection& c = Catalogue({{2, 0}, {2, 1}, {2, 1}, {3, 0}});
  try {
    c.Init();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "found PlayerAction with dublicate Type [(2, 1)] entry2");
  }
  // The two entries before the repeat stay registered; (3, 0) comes after it and is never reached.
  EXPECT_EQ(c.Actions.size(), 2u);
  EXPECT_EQ(c.GetPlayerAction(3, 0), nullptr);
}

TEST_F(CatalogueTest, CountsByTypeAndTheChoiceIsTheRecordsOwnArray) {
  // Type 0 has variants 0 and 2 with a gap between, so its count is 2: entries are counted, not
  // the highest variant plus one.
  PlayerActionsCollection& c = Catalogue({{1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 2}});
  c.Init();
  EXPECT_EQ(c.GetPlayerActionsCount(1), 3);
  EXPECT_EQ(c.GetPlayerActionsCount(0), 2);
  EXPECT_EQ(c.GetPlayerActionsCount(2), 0);
  c.SetActiveAction(0, 2);
  EXPECT_EQ(c.GetActiveAction(0)->Type, glm::ivec2(0, 2));
  EXPECT_EQ(SLS::Data().ActiveActions[0], 2) << "seen by the record at once";
  EXPECT_EQ(store->GetString("A10", ""), "0\\0\\0\\0") << "stored only on quit";
  engine.Quit();
  EXPECT_EQ(store->GetString("A10", ""), "2\\0\\0\\0");
}

TEST_F(CatalogueTest, AnEntryIsEnabledWithEnoughEnergyOrWhenEnergyIsUnlimited) {
  PlayerActionsCollection& c = Catalogue({{0, 0}});
  c.Init();
  PlayerAction& a = *c.GetPlayerAction(0, 0);
  shell->energy = 50;
  EXPECT_TRUE(a.Enable());
  shell->energy = 49;
  EXPECT_FALSE(a.Enable());
  // Energy is still 49, one short of the price of 50, so only the unlimited flag can make this
  // pass.
  shell->unlimited = true;
  EXPECT_TRUE(a.Enable());
  EXPECT_EQ(a.ToString(), "[(0, 0)] entry0");
}

TEST_F(CatalogueTest, AStoredChoiceTheCatalogueLacksGivesNoEntryInsteadOfEndingTheGame) {
  // Variant 7 is chosen before the catalogue exists, and the catalogue holds only variant 0 of
  // type 1.
  SLS::Data().ActiveActions.Set(1, 7);
  PlayerActionsCollection& c = Catalogue({{1, 0}});
  c.Init();
  EXPECT_EQ(c.GetActiveAction(1), nullptr);
  EXPECT_EQ(c.GetActiveAction(9), nullptr);
}

}  // namespace
}  // namespace pursuit
