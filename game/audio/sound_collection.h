#pragma once
#include <string_view>

namespace pursuit {

// The effects of the sound manager, by the index of their source.
enum class SoundCollection {
  BUTTON_CLICK = 0,
  buy_1 = 1,
  BUY_UPGRADE = 2,
  marge_1 = 3,
  AUTO_CRACH = 4,
  DEFEAT = 5,
  VICTORY = 6,
  PLACE_BARRIER = 7,
  SNIPER_SHOOT = 8,
  GUN_SHOOT = 9,
  POLICE_CAR = 10,
  AIR_DEFLATE = 11,
  BARRIER_IMPACT = 12,
  MINE_EXPLODE = 13,
  BURST_SHOOT_LOOP = 14,
  BURST_SHOOT_END = 15,
  HELICOPTER = 16,
  ROCKET_LAUNCH = 17,
};
inline constexpr int SoundCollectionCount = 18;

std::string_view Name(SoundCollection s);

}  // namespace pursuit
