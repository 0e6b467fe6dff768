#pragma once
// What each level pays, which item its win advances and how its preview looks, from
// content/levels/level_values.json, built in.
#include <string>
#include <vector>

#include "game/core/level_enemy_ui.h"

namespace pursuit::content {

inline constexpr const char* LevelValuesFileName = "level_values.json";

// One entry per level, parsed once; a broken file is said once and gives the defaults.
const std::vector<LevelEnemyUI>& LevelValues();
// The entries of text, or the reason they cannot be: "<file>: <field>: <what>".
std::vector<LevelEnemyUI> ParseLevelValues(const std::string& text, int levels, std::string* error);

}  // namespace pursuit::content
