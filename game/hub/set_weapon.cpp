/*
 * Showing the panel also hides the settings and raises the hub's ShowSetUp; hiding lowers that
 * flag but leaves the settings alone.
 */
#include "game/hub/set_weapon.h"

#include "game/core/main_script.h"
#include "game/hub/hub_game.h"

namespace pursuit {

void SetWeapon::Show() {
  BaseUI::Show();
  if (MainScript* main = MainScript::Instance()) main->ShowSettings(false);
  if (HubGame* hub = HubGame::Current()) hub->ShowSetUp = true;
}

void SetWeapon::Hide() {
  BaseUI::Hide();
  if (HubGame* hub = HubGame::Current()) hub->ShowSetUp = false;
}

}  // namespace pursuit
