#pragma once
// The names of the icons that code picks by what they show.
#include <string>

#include "game/record/data.h"

namespace pursuit::content {

// An action button's icon: its type (police, shot, roadblock, tank) and variant.
std::string ActionIconSprite(int type, int variant);
// An item's picture is the icon of the action it opens: one picture, one cell of the window's
// sprite atlas, however many screens show it.
std::string ItemIconSprite(Item item);

}  // namespace pursuit::content
