#pragma once
// Typed questions about the hub and the item collection screen as the player sees them, for
// the trace and the bot: what the labels read and where each control lies while it is shown.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "game/record/data.h"

namespace pursuit::content {

enum class HubControl {
  Start,       // the start screen's start button
  Booster0,    // the three booster buttons: money, damage, armour
  Booster1,
  Booster2,
  PayMoney,    // the prison income's label
  Tab0,        // the set-up panel's three grid tabs
  Tab1,
  Tab2,
  ItemOk,      // the item collection screen's buttons
  ItemAdd,
  ItemAddNoThanks,
  ItemOpen,
  ItemOpenNoThanks,
  ItemOpenFree,
};

std::optional<glm::vec2> HubControlAt(HubControl control);
// The item's button in the shown grid, and its open button while that is shown.
std::optional<glm::vec2> ItemAt(Item item);
std::optional<glm::vec2> ItemOpenAt(Item item);

enum class ItemLook { Locked, NotOpened, Opened, Chosen };
std::optional<ItemLook> ItemLooks(Item item);  // while its grid is shown

std::optional<int> BoosterCost(int booster);  // as its price label reads, while shown
std::optional<int> MoneyShown();              // the money counter
std::optional<int> PrisonIncomeShown();       // the prison income's label, while shown
bool ItemScreenShown();
bool SetUpShown();                            // the set-up panel with the grids
bool NewStageShown();                         // the panel that announces the town's next stage
int TownStage();                              // the stage the town shows (0 outside the hub)

}  // namespace pursuit::content
