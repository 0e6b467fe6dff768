/*
 * Checks how the saved record travels between its fields and the key-value store, across runs of
 * the game. Tests write through the fields or plant raw values in the store, then drop the record
 * and have it built again, which is when loading, range checks and mending happen. The store
 * outlives those rebuilds within a test and carries the state from one run to the next. Log lines
 * are captured as well, since a repair must be reported once and a sound record must load in
 * silence.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "game/record/data.h"
#include "tests/support/record_store.h"

namespace pursuit {
namespace {

// The record is not made until a test first asks for SLS::Data(), which leaves room to plant
// stored values beforehand.
class DataTest : public ::testing::Test {
 protected:
  // A later run of the game: the record is made afresh from what the store holds.
  Data& NextRun() {
    SLS::Reset();
    return SLS::Data();
  }
  std::map<std::string, std::string> Stored() const {
    std::map<std::string, std::string> m;
    for (const auto& e : store->All()) m[e.key] = e.value;
    return m;
  }

  // Must stay declared above the store reference, which binds to a member of it; members are
  // initialised in order of declaration.
  testing::RecordStore record;
  std::unique_ptr<engine::KeyValueStore>& store = record.store;
  engine::log::MemorySink logs;
};

// Keys are the fields' positions, with an "A" in front for arrays, whose elements are joined by a
// backslash. Reordering fields would therefore make old saves load into the wrong ones.
TEST_F(DataTest, FirstRunWritesEveryDefaultUnderItsKey) {
  SLS::Data();
  std::map<std::string, std::string> expected = {
      {"0", "1"},          {"1", "0"},          {"2", "0"},          {"3", "300"},
      {"A4", "0\\0\\0"},   {"A5", "0\\0\\0"},   {"6", "1"},          {"7", "0"},
      {"8", "3"},          {"9", "0"},          {"A10", "0\\0\\0\\0"},
      {"A11", "2\\0\\0\\2\\0\\0\\2\\0\\0\\0"},  {"12", "1"},          {"13", "1"},
      {"A14", "0\\0\\0"},  {"15", "1"},         {"16", "1"},         {"17", "1"},
  };
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(Data::Count, 18);
  // Booleans are integers in the store; arrays are strings.
  for (const auto& e : store->All()) {
    auto kind = e.key[0] == 'A' ? engine::KeyValueStore::Kind::String : engine::KeyValueStore::Kind::Int;
    EXPECT_EQ(e.kind, kind) << e.key;
  }
}

TEST_F(DataTest, LaterRunReadsBackWhatWasWritten) {
  Data& d = SLS::Data();
  d.Level.SetValue(7);
  d.Items.Set(4, 0.35f);
  d.MusicEnabled.SetValue(false);
  d.ActiveActions.Set(2, -15);

  Data& again = NextRun();
  EXPECT_EQ(again.Level.Value(), 7);
  EXPECT_EQ(again.Items[4], 0.35f);
  EXPECT_FALSE(again.MusicEnabled.Value());
  EXPECT_EQ(again.ActiveActions[2], -15);
  EXPECT_EQ(store->GetString("A11"), "2\\0\\0\\2\\0.35\\0\\2\\0\\0\\0");
}

// Pieces are matched by position: missing ones leave the default, surplus ones are dropped, and an
// empty piece between two separators still takes up its place, so the 7 lands in element 2.
TEST_F(DataTest, ArrayTextsWithOtherPieceCountsFillWhatFits) {
  struct Case {
    const char* stored;
    std::vector<int> expected;
  } cases[] = {
      {"1\\2", {1, 2, 0, 0}},
      {"1\\2\\3\\4\\5\\6", {1, 2, 3, 4}},
      {"", {0, 0, 0, 0}},  // one empty piece: not a number, element 0 keeps its default
      {"5\\\\7", {5, 0, 7, 0}},
  };
  for (const Case& c : cases) {
    // The record is dropped before the text is planted, so the next Data() call has to read it.
    SLS::Reset();
    store->SetString("A10", c.stored);
    EXPECT_EQ(SLS::Data().ActiveActions.Values(), c.expected) << c.stored;
  }
}

// A bad piece costs just its own element. "2.5" is no whole number, so that level falls back to 0
// instead of being cut to 2, and the 1 and 3 beside it survive.
TEST_F(DataTest, TextThatIsNoNumberKeepsTheDefaultAndNamesTheKey) {
  store->SetString("A11", "2\\x\\0\\2\\0\\0\\2\\0\\0\\0.5");
  store->SetString("A4", "1\\2.5\\3");
  Data& d = SLS::Data();
  EXPECT_EQ(d.Items[1], 0.0f);
  EXPECT_EQ(d.Items[9], 0.5f);
  EXPECT_EQ(d.BoostersLvl.Values(), (std::vector<int>{1, 0, 3}));
  EXPECT_TRUE(logs.Contains("A11"));
  EXPECT_TRUE(logs.Contains("A4"));

  logs.Clear();
  // Ten million digits with an x at the end are no number either. The message must name the
  // element without copying the text into the log.
  store->SetString("A4", std::string(10'000'000, '7') + "x\\2\\3");
  EXPECT_EQ(NextRun().BoostersLvl.Values(), (std::vector<int>{0, 2, 3}));
  ASSERT_TRUE(logs.Contains("stored A4 element 0"));
  for (const std::string& line : logs.Lines()) EXPECT_LT(line.size(), 200u) << "a huge stored element is cut";
}

// The field already holds 0 both times, yet each call must notify and write; otherwise the 99
// planted in the store would survive.
TEST_F(DataTest, WritingTheSameValueStoresAndNotifiesAgain) {
  Data& d = SLS::Data();
  int calls = 0;
  engine::Subscription sub = d.Money.OnValueChanged.Add([&](int) { ++calls; });
  d.Money.SetValue(0);
  store->SetInt("9", 99);  // behind the field's back
  d.Money.SetValue(0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(store->GetInt("9"), 0);
}

TEST_F(DataTest, BoolIsTrueOnlyForOne) {
  for (auto [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
    store->SetInt("15", stored);
    EXPECT_EQ(NextRun().MusicEnabled.Value(), expected) << stored;
  }
}

// Values() hands out the live array, so a change to it is seen by readers at once, but the store
// learns of it only when SetValues writes the whole array.
TEST_F(DataTest, InPlaceChangesReachTheStoreWithTheNextSave) {
  Data& d = SLS::Data();
  d.ActiveActions.Values()[2] = 1;
  EXPECT_EQ(d.ActiveActions[2], 1);
  EXPECT_EQ(store->GetString("A10"), "0\\0\\0\\0");
  d.ActiveActions.SetValues(d.ActiveActions.Values());
  EXPECT_EQ(store->GetString("A10"), "0\\0\\1\\0");
}

// Five values are written as they are and the next load keeps the first three; a single value is
// filled up with defaults to three.
TEST_F(DataTest, ValuesOfAnotherLengthAreStoredButTheNextRunKeepsTheLength) {
  SLS::Data().NewItemCheck.SetValues({1, 1, 1, 1, 1});
  EXPECT_EQ(store->GetString("A14"), "1\\1\\1\\1\\1");
  EXPECT_EQ(NextRun().NewItemCheck.Values(), (std::vector<int>{1, 1, 1}));

  SLS::Data().NewItemCheck.SetValues({1});
  EXPECT_EQ(NextRun().NewItemCheck.Values(), (std::vector<int>{1, 0, 0}));
}

TEST_F(DataTest, AMissingKeyIsWrittenWithItsDefault) {
  SLS::Data().Energy.SetValue(450);
  store->DeleteKey("3");
  store->DeleteKey("A5");
  Data& d = NextRun();
  EXPECT_EQ(d.Energy.Value(), 300);
  EXPECT_EQ(store->GetInt("3"), 300);
  EXPECT_EQ(store->GetString("A5"), "0\\0\\0");
}

// The text form must carry enough digits for the same float to come back, so the comparison is
// exact and not within a tolerance.
TEST_F(DataTest, FloatsRoundTripExactly) {
  Data& d = SLS::Data();
  const float values[] = {0.1f, 1.0f / 3, 0.999999f, 1e-7f, 2};
  for (int i = 0; i < 5; ++i) d.Items.Set(i, values[i]);
  Data& again = NextRun();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(again.Items[i], values[i]) << i;
}

// Values the game never writes: an older build's overflow, or an edited store.
TEST_F(DataTest, StoredValuesOutsideTheirRangeAreReadIntoItWithAMessageNamingTheKey) {
  struct Case {
    const char* key;
    std::variant<int, std::string> stored;
    std::function<std::string(Data&)> read;
    std::string expected;
    int messages;  // lines naming the key
  };
  auto money = [](Data& d) { return std::to_string(d.Money.Value()); };
  auto stage = [](Data& d) { return std::to_string(d.Stage.Value()); };
  auto needed = [](Data& d) { return std::to_string(d.UpgradesNeeded.Value()); };
  auto levels = [](Data& d) { return d.BoostersLvl.Values() == std::vector<int>{0, 5, INT_MAX} ? "ok" : "wrong"; };
  auto items = [](Data& d) { return d.Items.Values() == std::vector<float>{0, 2, 2, 0, 0.5f, 1, 0, 0, 0, 0} ? "ok" : "wrong"; };
  const Case cases[] = {
      {"9", -5, money, "0", 1},
      {"9", INT_MIN, money, "0", 1},
      {"9", INT_MAX, money, std::to_string(INT_MAX), 0},
      {"6", -1, stage, "1", 1},
      {"6", 0, stage, "1", 1},
      {"6", 1000, stage, "1000", 0},
      {"7", -3, [](Data& d) { return std::to_string(d.Upgrades.Value()); }, "0", 1},
      {"8", 0, needed, "3", 1},
      {"8", 99, needed, "7", 1},
      {"8", 7, needed, "7", 0},
      {"A4", std::string("-1\\5\\2147483647"), levels, "ok", 1},
      {"A11", std::string("-1\\2\\3\\nan\\0.5\\1\\-inf\\0\\0\\0"), items, "ok", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + (c.stored.index() ? std::get<1>(c.stored) : std::to_string(std::get<0>(c.stored))));
    store->DeleteAll();
    SLS::Reset();
    if (c.stored.index()) store->SetString(c.key, std::get<1>(c.stored));
    else store->SetInt(c.key, std::get<0>(c.stored));
    // Levels 0, 5 and 2147483647 go with values 0, 50 and 2147483647. Without matching values the
    // load would also mend the boosters and log a line this case does not expect.
    if (std::string(c.key) == "A4") store->SetString("A5", "0\\50\\2147483647");  // values of those levels
    logs.Clear();
    EXPECT_EQ(c.read(SLS::Data()), c.expected);
    int naming = 0;
    // Counts lines that begin with the key's message. For A11 there are four, for -1, 3, nan and
    // -inf, which are read as 0, 2, 0 and 0.
    for (const std::string& line : logs.Lines()) naming += line.find("stored " + std::string(c.key) + " (") == 0;
    EXPECT_EQ(naming, c.messages);
    // The same number for all lines means nothing else was logged.
    EXPECT_EQ(static_cast<int>(logs.Lines().size()), c.messages);
    logs.Clear();
    // The second load must be silent, which holds only if the first one wrote the corrected value
    // back.
    EXPECT_EQ(c.read(NextRun()), c.expected) << "stored in range";
    EXPECT_TRUE(logs.Lines().empty());
  }
  store->SetInt("9", -5);
  NextRun();
  EXPECT_EQ(logs.Lines(), std::vector<std::string>{"stored 9 (Money) is -5, below 0; using 0"});
}

// An older build saved each field of a change on its own; a kill between them left these.
TEST_F(DataTest, AChangeSavedInPartIsCompletedOnLoadWithOneMessage) {
  store->SetInt("6", 1);
  store->SetInt("7", 3);
  store->SetInt("8", 3);
  store->SetInt("3", 300);
  Data& d = NextRun();
  EXPECT_EQ(d.Stage.Value(), 2);
  EXPECT_EQ(d.Upgrades.Value(), 0);
  EXPECT_EQ(d.UpgradesNeeded.Value(), 4);
  EXPECT_EQ(d.Energy.Value(), 350);
  EXPECT_EQ(logs.Lines(), std::vector<std::string>{"stored progress holds a change saved only in part (by an older "
                                                   "build); mended: stage 1 with 3 of 3 upgrades goes up to stage 2"});

  // Far past the need, at the need's last value and near the energy's top; a booster behind.
  store->SetInt("6", 9);
  // However large the count, it is worth one stage: 9 becomes 10 and the surplus is dropped. The
  // need stays at 7, 980 + 50 stops at 1000, and the third booster's 120 is raised to 13 * 10 =
  // 130.
  store->SetInt("7", 200);
  store->SetInt("8", 7);
  store->SetInt("3", 980);
  store->SetString("A4", "14\\13\\13");
  store->SetString("A5", "140\\130\\120");
  logs.Clear();
  Data& e = NextRun();
  EXPECT_EQ(e.Stage.Value(), 10);
  EXPECT_EQ(e.Upgrades.Value(), 0);
  EXPECT_EQ(e.UpgradesNeeded.Value(), 7);
  EXPECT_EQ(e.Energy.Value(), 1000);
  EXPECT_EQ(e.BoostersValue.Values(), (std::vector<int>{140, 130, 130}));
  ASSERT_EQ(logs.Lines().size(), 1u);
  EXPECT_TRUE(logs.Contains("stage 9 with 200 of 7 upgrades goes up to stage 10; ArmourBoost value 120 becomes 130 for level 13"))
      << logs.Lines()[0];

  logs.Clear();
  EXPECT_EQ(NextRun().Stage.Value(), 10) << "the mend is stored";
  EXPECT_TRUE(logs.Lines().empty());
}

// Everything here agrees: 4 of 5 upgrades are not yet due, each booster value is ten times its
// level, and INT_MAX is still a valid sum of money. Loading must find nothing to correct or store.
TEST_F(DataTest, AWholeRecordIsReadWithoutAWrite) {
  Data& d = SLS::Data();
  d.Stage.SetValue(3);
  d.Upgrades.SetValue(4);
  d.UpgradesNeeded.SetValue(5);
  d.BoostersLvl.SetValues({2, 4, 6});
  d.BoostersValue.SetValues({20, 40, 60});
  d.Money.SetValue(INT_MAX);
  int writes = 0;
  store->SetStatementHook([&](std::string_view sql) { writes += sql.substr(0, 6) == "INSERT"; });
  logs.Clear();
  NextRun();
  EXPECT_EQ(writes, 0);
  // The first line is looked up only when the expectation fails, so an empty list is not indexed.
  EXPECT_TRUE(logs.Lines().empty()) << logs.Lines()[0];
}

}  // namespace
}  // namespace pursuit
