/*
 * Checks how the saved record travels between memory and the key-value store: defaults on a first
 * run, writes on each set, reading back, and stored text that does not fit. SLS::Data() builds the
 * record from the store when there is none, and SLS::Reset() drops it so that the next call reads
 * the store afresh. A value planted straight in the store therefore has to be there before the
 * record is built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "game/record/data.h"
#include "tests/support/record_store.h"

namespace pursuit {
namespace {

class DataTest : public ::testing::Test {
 protected:
  // A later run of the game: the record is made afresh from what the store holds.
  Data& NextRun() {
    // Tests go on with the returned reference, not with one taken before the reset.
    SLS::Reset();
    return SLS::Data();
  }
  // Flattens the store to text so that it compares in one step, whatever the order of entries. The
  // kind of each entry is lost here and is checked separately.
  std::map<std::string, std::string> Stored() const {
    std::map<std::string, std::string> m;
    for (const auto& e : store->All()) m[e.key] = e.value;
    return m;
  }

  testing::RecordStore record;
  // Bound to the member above, which must therefore stay declared first.
  std::unique_ptr<engine::KeyValueStore>& store = record.store;
  engine::log::MemorySink logs;
};

TEST_F(DataTest, FirstRunWritesEveryDefaultUnderItsKey) {
  SLS::Data();
  // A key is the field's number, with an A in front for arrays, whose elements are joined by
  // single backslashes. The table has 18 entries, matching Data::Count.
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
  d.BoostersValue.Set(2, -15);

  Data& again = NextRun();
  EXPECT_EQ(again.Level.Value(), 7);
  EXPECT_EQ(again.Items[4], 0.35f);
  EXPECT_FALSE(again.MusicEnabled.Value());
  EXPECT_EQ(again.BoostersValue[2], -15);
  // Changing element 4 rewrites the whole array text, with the other nine elements at their
  // defaults.
  EXPECT_EQ(store->GetString("A11"), "2\\0\\0\\2\\0.35\\0\\2\\0\\0\\0");
}

TEST_F(DataTest, ArrayTextsWithOtherPieceCountsFillWhatFits) {
  // Pieces are matched to elements by position. Two pieces leave elements 2 and 3 at 0, the fifth
  // and sixth of six are dropped, and an empty piece between two separators still uses up its
  // place.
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
    SLS::Reset();
    store->SetString("A10", c.stored);
    EXPECT_EQ(SLS::Data().ActiveActions.Values(), c.expected) << c.stored;
  }
}

TEST_F(DataTest, TextThatIsNoNumberKeepsTheDefaultAndNamesTheKey) {
  // A bad piece costs its own element only: x leaves element 1 at 0 while the last piece is still
  // read as 0.5. In the integer array 2.5 counts as no number, giving 1, 0, 3.
  store->SetString("A11", "2\\x\\0\\2\\0\\0\\2\\0\\0\\0.5");
  store->SetString("A4", "1\\2.5\\3");
  Data& d = SLS::Data();
  EXPECT_EQ(d.Items[1], 0.0f);
  EXPECT_EQ(d.Items[9], 0.5f);
  EXPECT_EQ(d.BoostersLvl.Values(), (std::vector<int>{1, 0, 3}));
  EXPECT_TRUE(logs.Contains("A11"));
  EXPECT_TRUE(logs.Contains("A4"));

  logs.Clear();
  // Ten million digits ending in a letter make element 0 unreadable; the log must name it without
  // copying it whole.
  store->SetString("A4", std::string(10'000'000, '7') + "x\\2\\3");
  EXPECT_EQ(NextRun().BoostersLvl.Values(), (std::vector<int>{0, 2, 3}));
  ASSERT_TRUE(logs.Contains("stored A4 element 0"));
  for (const std::string& line : logs.Lines()) EXPECT_LT(line.size(), 200u) << "a huge stored element is cut";
}

TEST_F(DataTest, WritingTheSameValueStoresAndNotifiesAgain) {
  Data& d = SLS::Data();
  int calls = 0;
  engine::Subscription sub = d.Money.OnValueChanged.Add([&](int) { ++calls; });
  d.Money.SetValue(0);
  // The field still holds 0 in memory, so a setter that skipped equal values would leave the 99 in
  // the store.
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

TEST_F(DataTest, InPlaceChangesReachTheStoreWithTheNextSave) {
  Data& d = SLS::Data();
  // Values() gives access to the array itself, so the change shows in memory at once. The store
  // keeps the old text until SetValues writes the array out.
  d.ActiveActions.Values()[2] = 1;
  EXPECT_EQ(d.ActiveActions[2], 1);
  EXPECT_EQ(store->GetString("A10"), "0\\0\\0\\0");
  d.ActiveActions.SetValues(d.ActiveActions.Values());
  EXPECT_EQ(store->GetString("A10"), "0\\0\\1\\0");
}

TEST_F(DataTest, ValuesOfAnotherLengthAreStoredButTheNextRunKeepsTheLength) {
  // The setter takes any length and stores it as given; the fixed length of three is restored on
  // reading. Five ones come back as three, and a single one is followed by two defaults.
  SLS::Data().NewItemCheck.SetValues({1, 1, 1, 1, 1});
  EXPECT_EQ(store->GetString("A14"), "1\\1\\1\\1\\1");
  EXPECT_EQ(NextRun().NewItemCheck.Values(), (std::vector<int>{1, 1, 1}));

  SLS::Data().NewItemCheck.SetValues({1});
  EXPECT_EQ(NextRun().NewItemCheck.Values(), (std::vector<int>{1, 0, 0}));
}

TEST_F(DataTest, AMissingKeyIsWrittenWithItsDefault) {
  SLS::Data().Energy.SetValue(450);
  // The 450 was stored under key 3, so deleting the key loses it, and the next run both returns
  // and stores the default 300.
  store->DeleteKey("3");
  store->DeleteKey("A5");
  Data& d = NextRun();
  EXPECT_EQ(d.Energy.Value(), 300);
  EXPECT_EQ(store->GetInt("3"), 300);
  EXPECT_EQ(store->GetString("A5"), "0\\0\\0");
}

TEST_F(DataTest, FloatsRoundTripExactly) {
  Data& d = SLS::Data();
  // The comparison is exact, so the stored text needs enough digits to give back the same float,
  // also for values such as 1/3 that have no short decimal form.
  const float values[] = {0.1f, 1.0f / 3, 0.999999f, 1e-7f, 2};
  for (int i = 0; i < 5; ++i) d.Items.Set(i, values[i]);
  Data& again = NextRun();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(again.Items[i], values[i]) << i;
}

}  // namespace
}  // namespace pursuit
