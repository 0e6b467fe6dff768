/*
 * Brings the shell into its hub state when the hub scene starts and answers the hub's buttons.
 * Start puts away what a chase may have left on show or running, and NextLevel passes the stored
 * level number to the level loader.
 */
#include "game/core/hab_script.h"

#include "game/actions/buttons.h"
#include "game/audio/music_manager.h"
#include "game/core/lose_timer.h"
#include "game/core/lose_ui.h"
#include "game/core/win_ui.h"
#include "game/vehicles/car.h"
#include "game/audio/sound_manager.h"
#include "game/record/data.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"

namespace pursuit {

void HabScript::Start() {
  if (MainScript* m = MainScript::Instance()) {
    if (m->SniperText) m->SniperText->SetActive(false);
    m->ShowSettings(true);
    if (m->Buttons) {
      m->Buttons->copCount = {0, 0};
      m->Buttons->UpdateCopCounts();
    }
    if (m->WinUI) m->WinUI->Hide();
    if (m->LoseUI) m->LoseUI->Hide();
    if (m->LoseTimer) m->LoseTimer->StopTimer();
  }
  // The robbers' count stays; the police's starts afresh.
  Car::CopsCount = Car::MaxCopsCount = 0;
  if (MusicManager* music = MusicManager::Instance()) music->SetMusicMode(MusicMode::Hub);
}

void HabScript::NextLevel() {
  MainScript* m = MainScript::Instance();
  if (!m) return;
  m->ShowSettings(false);  // the level shows it again when it starts
  // The stored number is used as it stands, because LoadHab has already raised it if asked to:
  // with 3 stored, LoadHab(true, ...) makes it 4 and this loads level 4.
  if (m->LevelLoader) m->LevelLoader->LoadLevel(SLS::Data().Level.Value());
}

void HabScript::PlayButtonClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(SoundCollection::BUTTON_CLICK);
}

void HabScript::PlayUpgradeClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(SoundCollection::BUY_UPGRADE);
}

}  // namespace pursuit
