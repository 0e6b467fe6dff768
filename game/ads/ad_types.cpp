/*
 * Turns the advertisement and analytics enumerations into text through arrays indexed by the
 * enumerator's number, all read by one bounds-checked lookup.
 */
#include "game/ads/ad_types.h"

#include <array>

namespace pursuit {
namespace {

// The order must follow AdRewardType exactly. Too many names fail to compile, but too few leave
// empty views at the end without an error.
constexpr std::array<std::string_view, AdRewardTypeCount> kRewardNames = {
    "revive", "multiply", "skin", "skin_1", "skin_2", "skin_3", "coins_1", "coins_2", "coins_3", "bonus_level",
    "upgrade_attack", "upgrade_def", "upgrade_speed", "upgrade_spawn", "upgrade_hp", "upgrade_income",
    "upgrade_money_boost", "upgrade_damage_boost", "upgrade_armour_boost", "updute_shoot",
    "updute_cop", "continue_game", "full_energy", "coinX3", "panzer", "other",
    "open_new_item", "add_percent_item", "open_new_item_from_hub",
};

template <size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, int value) {
  // The sign is tested before the cast to size_t. For the rewards, 24 gives "panzer", while -1 and
  // 29 give an empty view.
  return value >= 0 && value < static_cast<int>(N) ? names[static_cast<size_t>(value)] : std::string_view();
}

}  // namespace

std::string_view Name(AdRewardType type) { return Lookup(kRewardNames, static_cast<int>(type)); }

std::string_view Name(LevelResult result) {
  // The returned view points at a string literal, not into this local array, so it stays valid
  // after the call.
  constexpr std::array<std::string_view, 3> names = {"win", "lose", "manual_restart"};
  return Lookup(names, static_cast<int>(result));
}

std::string_view Name(ChangeCondition condition) {
  constexpr std::array<std::string_view, 3> names = {"milestone", "buy", "ad_watch"};
  return Lookup(names, static_cast<int>(condition));
}

}  // namespace pursuit
