#pragma once
// What passes between the game and the publisher: the purposes of rewarded advertisements
// and the values of the analytics reports.
#include <string_view>

namespace pursuit {

// The purpose of a rewarded advertisement, passed with the request and handed back with the
// reward. Values 0..15, 19, 20 and 25 are not used by the game.
enum class AdRewardType {
  revive = 0,
  multiply = 1,
  skin = 2,
  skin_1 = 3,
  skin_2 = 4,
  skin_3 = 5,
  coins_1 = 6,
  coins_2 = 7,
  coins_3 = 8,
  bonus_level = 9,
  upgrade_attack = 10,
  upgrade_def = 11,
  upgrade_speed = 12,
  upgrade_spawn = 13,
  upgrade_hp = 14,
  upgrade_income = 15,
  upgrade_money_boost = 16,
  upgrade_damage_boost = 17,
  upgrade_armour_boost = 18,
  updute_shoot = 19,
  updute_cop = 20,
  continue_game = 21,
  full_energy = 22,
  coinX3 = 23,
  panzer = 24,
  other = 25,
  open_new_item = 26,
  add_percent_item = 27,
  open_new_item_from_hub = 28,
};
constexpr int AdRewardTypeCount = 29;

enum class LevelResult { win = 0, lose = 1, manual_restart = 2 };
enum class ChangeCondition { milestone = 0, buy = 1, ad_watch = 2 };

// The value's own name ("panzer", "manual_restart", "ad_watch"); "" for a value outside the
// enumeration, such as a purpose the publisher made up.
std::string_view Name(AdRewardType type);
std::string_view Name(LevelResult result);
std::string_view Name(ChangeCondition condition);

}  // namespace pursuit
