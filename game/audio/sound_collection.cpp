/*
 * Gives each sound effect's name from a table in the order of the enumeration's values.
 */
#include "game/audio/sound_collection.h"

#include <array>

namespace pursuit {

std::string_view Name(SoundCollection s) {
  static constexpr std::array<std::string_view, SoundCollectionCount> names = {
      "BUTTON_CLICK", "buy_1",        "BUY_UPGRADE", "marge_1",     "AUTO_CRACH",       "DEFEAT",
      "VICTORY",      "PLACE_BARRIER", "SNIPER_SHOOT", "GUN_SHOOT", "POLICE_CAR",       "AIR_DEFLATE",
      "BARRIER_IMPACT", "MINE_EXPLODE", "BURST_SHOOT_LOOP", "BURST_SHOOT_END", "HELICOPTER", "ROCKET_LAUNCH",
  };
  // A negative value becomes a huge size_t, so the single comparison below rejects both ends: 17
  // is the last valid index.
  const auto i = static_cast<size_t>(s);
  return i < names.size() ? names[i] : "";
}

}  // namespace pursuit
