/*
 * Stores itself in the main script during Awake, so Current can hand it to other components, and
 * shows the banner three seconds after Start.
 */
#include "game/hub/hub_game.h"

#include "game/ads/publisher.h"
#include "game/core/main_script.h"

namespace pursuit {

HubGame* HubGame::Current() {
  MainScript* m = MainScript::Instance();
  return m ? m->HubGame.Get() : nullptr;
}

void HubGame::Awake() {
  if (MainScript* m = MainScript::Instance()) m->HubGame = this;
}

void HubGame::Start() { StartRoutine(ShowBannerLater()); }

engine::Routine HubGame::ShowBannerLater() {
  co_await engine::WaitSeconds(BannerDelay);
  ShowBanner();
}

}  // namespace pursuit
