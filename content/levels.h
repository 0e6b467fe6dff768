#pragma once
// The level files as the game reads them: content/levels/levelNN.json and hub.json, built
// into the program, parsed on first use and kept.
#include <optional>
#include <string>
#include <string_view>

#include "content/town/level_data.h"

namespace pursuit::content {

std::string LevelFileName(int level);  // "level05.json"
inline constexpr std::string_view HubFileName = "hub.json";

// The file's text as built in, or its override; nothing for an unknown file.
std::optional<std::string_view> LevelFileText(std::string_view fileName);

// Parsed once per text; a broken file gives its message, naming the file and the field.
// The result lives until its file is overridden.
const Parsed<LevelData>& LevelFile(int level);  // 1..LevelsCount
const Parsed<HubData>& HubFile();
// The same, throwing std::runtime_error with that message when the file is broken.
const LevelData& Level(int level);
const HubData& Hub();

// For tests and development: reads text in place of the built-in file until cleared
// (nullopt), so a broken level can be tried without editing the game.
void OverrideLevelFile(std::string_view fileName, std::optional<std::string> text);
void ClearLevelFileOverrides();

}  // namespace pursuit::content
