/*
 * Keeps the single player record, made at its first use, and the names of boosters and items. The
 * record's fields draw their storage indices from Data::Count while being built, so the counter
 * and the record have to be reset together.
 */
#include "game/record/data.h"

#include <memory>

namespace pursuit {

int32_t& PersistentFieldCount() { return Data::Count; }

engine::KeyValueStore* PersistentStore() {
  engine::KeyValueStore* store = engine::KeyValueStore::Current();
  // Warns once, however often the store is asked for.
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
  // In enum order, with Cop_4 last at 9. A negative value turns into a huge index and gets the
  // empty name.
  static constexpr std::string_view names[] = {"Cop_1",   "Cop_2",   "Cop_3",   "Shoot_1", "Shoot_2",
                                               "Shoot_3", "Block_1", "Block_2", "Block_3", "Cop_4"};
  auto n = static_cast<size_t>(i);
  return n < std::size(names) ? names[n] : "";
}

Data::Data() = default;

namespace {
std::unique_ptr<Data>& Record() {
  static std::unique_ptr<Data> record;
  return record;
}
uint64_t generation = 0;
}  // namespace

Data& SLS::Data() {
  auto& r = Record();
  if (!r) r = std::make_unique<pursuit::Data>();
  return *r;
}

uint64_t SLS::Generation() { return generation; }

void SLS::Reset() {
  ++generation;
  Record().reset();
  // Otherwise the next record's first field would take index 18 instead of 0 and miss its stored
  // value.
  Data::Count = 0;
}

}  // namespace pursuit
