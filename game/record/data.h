#pragma once
// The player record: all progress and settings, one persistent field each.
#include <cstdint>
#include <string_view>

#include "engine/platform/key_value_store.h"
#include "game/record/sarray.h"
#include "game/record/sfield.h"

namespace pursuit {

enum class Boosters { MoneyBoost = 0, DamageBoost = 1, ArmourBoost = 2 };
enum class Item { Cop_1 = 0, Cop_2 = 1, Cop_3 = 2, Shoot_1 = 3, Shoot_2 = 4, Shoot_3 = 5, Block_1 = 6, Block_2 = 7, Block_3 = 8, Cop_4 = 9 };
std::string_view Name(Boosters b);
std::string_view Name(Item i);

class Data {
 public:
  // The storage index the next persistent field takes.
  static inline int32_t Count = 0;

  // Reads every field, then brings what is out of its range, or was saved in part by an
  // older build, back to a whole record (saying so).
  Data();

  // Creation order is the stored format: keys "0".."17", arrays prefixed "A".
  SField<int> Level{1};
  SField<int> TutorDone{0};
  SField<int> TimerLoseTutorDone{0};
  SField<int> Energy{300};
  SArray<int> BoostersLvl{{0, 0, 0}, '\\'};
  SArray<int> BoostersValue{{0, 0, 0}, '\\'};
  SField<int> Stage{1};
  SField<int> Upgrades{0};
  SField<int> UpgradesNeeded{3};
  SField<int> Money{0};
  SArray<int> ActiveActions{{0, 0, 0, 0}, '\\'};
  SArray<float> Items{{2, 0, 0, 2, 0, 0, 2, 0, 0, 0}, '\\'};
  SField<int> isVibro{1};
  SField<int> isSound{1};
  SArray<int> NewItemCheck{{0, 0, 0}, '\\'};
  SField<bool> MusicEnabled{true};
  SField<bool> SoundEnabled{true};
  SField<bool> VibrationEnabled{true};

 private:
  void KeepInRange();
  void MendHalfChanges();
};

// The holder of the one player record, made at its first use.
class SLS {
 public:
  static pursuit::Data& Data();
  // Around one change of the game that writes several fields (a purchase, a reward, an item
  // opened): they are saved together or, after a kill or a failed write, not at all. A change
  // opened inside another joins it. Hold it for the change: `const auto change = SLS::Change();`
  static engine::KeyValueStore::Batch Change();
  // For tests and tools: drop the record so the next use reads the store afresh.
  static void Reset();
  // Bumped by every Reset: whoever keeps a pointer into the record can tell it has gone.
  static uint64_t Generation();
};

}  // namespace pursuit
