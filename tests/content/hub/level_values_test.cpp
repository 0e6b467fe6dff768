// The level values file: every level's entry, the same values as its level file, and the
// errors of a broken file.
#include <gtest/gtest.h>

#include "content/hub/level_values.h"
#include "content/levels.h"
#include "content/scenes.h"

namespace pursuit::content {
namespace {

TEST(LevelValues, EveryLevelHasItsEntryAndItAgreesWithTheLevelFile) {
  const std::vector<LevelEnemyUI>& values = LevelValues();
  ASSERT_EQ(values.size(), static_cast<size_t>(LevelsCount));
  for (int level = 1; level <= LevelsCount; ++level) {
    SCOPED_TRACE(level);
    // Levels count from 1 and entries from 0, so level 1 is at index 0.
    const LevelEnemyUI& v = values[static_cast<size_t>(level - 1)];
    const LevelData& file = Level(level);
    EXPECT_EQ(v.name, file.name);
    EXPECT_EQ(v.Stars, file.stars);
    EXPECT_EQ(v.Money, file.money);
    EXPECT_EQ(v.Item, file.item);
    EXPECT_EQ(v.ItemAmount, file.itemAmount);
    EXPECT_FALSE(v.Bg.empty());
    EXPECT_FALSE(v.Enemy.empty());
  }
}

TEST(LevelValues, ABrokenFileSaysWhereAndGivesNothing) {
  // A valid entry, put first in the broken lists so that the fault lies in the second one. The
  // expected messages can then show that the index is reported: levels[1], not levels[0].
  const std::string entry = R"({"name": "", "stars": 1, "money": 100, "item": "Cop_2", "itemAmount": 0.5, "bg": "b", "enemy": "e"})";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"{", "level_values.json: "},
      {R"({"levels": [)" + entry + "]}", "levels: must list 2 levels"},
      {R"({"levels": [)" + entry + ", " + R"({"name": "", "stars": 1, "money": 100, "item": "Cop_9", "itemAmount": 0.5, "bg": "b", "enemy": "e"}]})",
       "levels[1].item: \"Cop_9\" is no item"},
      {R"({"levels": [)" + entry + ", " + R"({"name": "", "stars": 1, "money": 100, "item": "Cop_2", "itemAmount": 1.5, "bg": "b", "enemy": "e"}]})",
       "levels[1].itemAmount: must be more than 0 and at most 1"},
  };
  // The second argument is the number of levels required, so a list with one valid entry fails
  // too. The message is searched for as a part of the error, which leaves room for text around it.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(ParseLevelValues(c.text, 2, &error).empty()) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::string error;
  // The counterpart to the broken cases: the same entry twice meets the count and is accepted, so
  // the failures above come from what each case changed.
  EXPECT_EQ(ParseLevelValues(R"({"levels": [)" + entry + ", " + entry + "]}", 2, &error).size(), 2u);
}

}  // namespace
}  // namespace pursuit::content
