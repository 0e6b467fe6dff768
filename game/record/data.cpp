/*
 * Builds the one player record on first use and repairs what it loaded. The fields read themselves
 * in declaration order before the constructor body runs; the body then clamps values to their
 * ranges and afterwards mends combinations that do not fit together. SLS holds the record, hands
 * out write batches and can drop the record so that the next use loads it again.
 */
#include "game/record/data.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "game/record/progression.h"

namespace pursuit {

// Lets the field templates reach the counter without including the Data class, whose header
// includes them.
int32_t& PersistentFieldCount() { return Data::Count; }

engine::KeyValueStore* PersistentStore() {
  engine::KeyValueStore* store = engine::KeyValueStore::Current();
  static bool warned = false;
  if (!store && !warned) {
    warned = true;
    engine::log::Error("no key-value store: progress is kept in memory only");
  }
  return store;
}

std::string_view Name(Boosters b) {
  switch (b) {
    case Boosters::MoneyBoost: return "MoneyBoost";
    case Boosters::DamageBoost: return "DamageBoost";
    case Boosters::ArmourBoost: return "ArmourBoost";
  }
  return "";
}

std::string_view Name(Item i) {
  static constexpr std::string_view names[] = {"Cop_1",   "Cop_2",   "Cop_3",   "Shoot_1", "Shoot_2",
                                               "Shoot_3", "Block_1", "Block_2", "Block_3", "Cop_4"};
  auto n = static_cast<size_t>(i);
  return n < std::size(names) ? names[n] : "";
}

namespace {

constexpr int kNoLimit = std::numeric_limits<int>::max();

// What the game never writes came from outside (or an older build's overflow): each such value
// is stored again in range, with one message naming its key.
template <class T>
std::string Bounded(T v, T lo, T hi, T& kept) {
  auto text = [](T x) {
    if constexpr (std::is_same_v<T, int>) return std::to_string(x);
    else return engine::ShortestFloat(x);
  };
  // NaN compares false with both limits and would pass as in range, so it is tested first.
  if constexpr (std::is_same_v<T, float>)
    if (std::isnan(v)) {
      kept = lo;
      return "is not a number; using " + text(lo);
    }
  // A stored -5 with a lower limit of 0 keeps 0 and reads "is -5, below 0; using 0". In range, the
  // text is empty and kept is left untouched.
  if (v < lo) kept = lo;
  else if (v > hi) kept = hi;
  else return "";
  return "is " + text(v) + (v < lo ? ", below " + text(lo) : ", above " + text(hi)) + "; using " + text(kept);
}

void KeepInRange(SField<int>& field, std::string_view name, int lo, int hi) {
  int kept = 0;
  const std::string why = Bounded(field.Value(), lo, hi, kept);
  if (why.empty()) return;
  engine::log::Warning("stored " + std::to_string(field.Index()) + " (" + std::string(name) + ") " + why);
  field.SetValue(kept);
}

template <class T>
void KeepInRange(SArray<T>& array, std::string_view name, T lo, T hi) {
  for (int i = 0; i < array.Length(); ++i) {
    T kept{};
    const std::string why = Bounded(array[i], lo, hi, kept);
    if (why.empty()) continue;
    engine::log::Warning("stored " + array.Key() + " (" + std::string(name) + ") element " + std::to_string(i) + " " + why);
    array.Set(i, kept);
  }
}

}  // namespace

Data::Data() {
  const auto change = SLS::Change();
  // Clamping comes first because mending computes from these values, such as a booster's level.
  // Both run inside one change, so the corrections are saved together.
  KeepInRange();
  MendHalfChanges();
}

// Level is left to the level loader, which alone knows how many levels there are.
void Data::KeepInRange() {
  // The pursuit:: prefix is required: inside the class, the member of the same name hides the free
  // functions.
  pursuit::KeepInRange(Money, "Money", 0, kNoLimit);
  pursuit::KeepInRange(Stage, "Stage", 1, kNoLimit);
  pursuit::KeepInRange(Upgrades, "Upgrades", 0, kNoLimit);
  pursuit::KeepInRange(UpgradesNeeded, "UpgradesNeeded", Progression::FirstUpgradesNeeded, Progression::LastUpgradesNeeded);
  pursuit::KeepInRange(BoostersLvl, "BoostersLvl", 0, kNoLimit);
  pursuit::KeepInRange(Items, "Items", 0.0f, 2.0f);
}

// A build that saved each field of a change on its own could be stopped between them. The
// stage check asks for exact equality, so upgrades past the need would never make a stage;
// a booster's value is its level's.
void Data::MendHalfChanges() {
  std::vector<std::string> mended;
  if (Upgrades.Value() >= UpgradesNeeded.Value()) {
    // The message is put together before StageUp, which overwrites the numbers it quotes.
    mended.push_back("stage " + std::to_string(Stage.Value()) + " with " + std::to_string(Upgrades.Value()) + " of " +
                     std::to_string(UpgradesNeeded.Value()) + " upgrades goes up to stage " +
                     std::to_string(engine::AddSat(Stage.Value(), 1)));
    // Works on *this because the record is not stored yet while it is being constructed;
    // SLS::Data() would start building another. Stage 2 with 4 of 4 upgrades becomes stage 3 with
    // 0 of 5.
    Progression::StageUp(*this);
  }
  for (int i = 0; i < BoostersValue.Length(); ++i) {
    // Level 3 gives 30, so a stored value of 20 is replaced by 30; a matching value is not written
    // again.
    const int value = Progression::BoosterValue(BoostersLvl[i]);
    if (BoostersValue[i] == value) continue;
    mended.push_back(std::string(Name(static_cast<Boosters>(i))) + " value " + std::to_string(BoostersValue[i]) +
                     " becomes " + std::to_string(value) + " for level " + std::to_string(BoostersLvl[i]));
    BoostersValue.Set(i, value);
  }
  if (mended.empty()) return;
  std::string text;
  for (const std::string& m : mended) text += (text.empty() ? "" : "; ") + m;
  engine::log::Warning("stored progress holds a change saved only in part (by an older build); mended: " + text);
}

namespace {
std::unique_ptr<Data>& Record() {
  static std::unique_ptr<Data> record;
  return record;
}
uint64_t generation = 0;
}  // namespace

Data& SLS::Data() {
  auto& r = Record();
  // Inside SLS the plain name Data means this function, hence the qualified type.
  if (!r) r = std::make_unique<pursuit::Data>();
  return *r;
}

engine::KeyValueStore::Batch SLS::Change() { return engine::KeyValueStore::Batch(engine::KeyValueStore::Current()); }

uint64_t SLS::Generation() { return generation; }

void SLS::Reset() {
  ++generation;
  Record().reset();
  // The next record must number its fields from 0 again; otherwise they would take keys from 18 on
  // and miss the stored progress.
  Data::Count = 0;
}

}  // namespace pursuit
