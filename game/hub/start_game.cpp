#include "game/hub/start_game.h"

#include "game/core/main_script.h"
#include "game/hub/camera_mover.h"
#include "game/hub/hub_game.h"
#include "game/hub/set_weapon.h"

namespace pursuit {

void StartGame::OnEnable() {
  if (energy) energy->SetActive(true);
  // Home at the start screen again (the way back from the set-up panel): the corner returns.
  if (MainScript* main = MainScript::Instance()) main->ShowSettings(true);
}

void StartGame::OnDisable() {
  if (energy) energy->SetActive(false);
}

void StartGame::StartGameButton() {
  if (MainScript* main = MainScript::Instance()) main->ShowSettings(false);
  for (auto& o : hideObjects)
    if (o) o->SetActive(false);
  HubGame* hub = HubGame::Current();
  if (hub) {
    hub->ShowSetUp = true;
    if (hub->OpenConsol) hub->OpenConsol->Hide();
    if (hub->CameraMover) hub->CameraMover->ShowCity();
  }
  object().SetActive(false);
}

void StartGame::RunGame() {
  if (setWeapon) setWeapon->Hide();
}

}  // namespace pursuit
