#pragma once
// Reading and checking the level files. Every problem is reported as one line naming the
// file and the field, e.g. "level05.json: robber.route[3]: the point is not on a road".
#include <string_view>

#include "content/town/level_data.h"

namespace pursuit::content {

Parsed<LevelData> ParseLevel(std::string_view text, std::string_view fileName);
// The hub's file: a name and a town, nothing of a chase.
Parsed<HubData> ParseHub(std::string_view text, std::string_view fileName);

}  // namespace pursuit::content
