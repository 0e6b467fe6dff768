/*
 * Announces a defeat with a panel, a sound and a level report, then takes the player back to the
 * hub.
 */
#include "game/core/lose_ui.h"

#include "game/ads/ads_helper.h"
#include "game/ads/publisher.h"
#include "game/audio/sound_manager.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "game/record/data.h"

namespace pursuit {

void LoseUI::Show() {
  BaseUI::Show();
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(SoundCollection::DEFEAT);
  MainScript* m = MainScript::Instance();
  int current = m && m->LevelLoader ? m->LevelLoader->currentLevel : SLS::Data().Level.Value();
  SendLevelFinished(std::to_string(current), LevelResult::lose, "", "", "race");
}

void LoseUI::ToHub() {
  if (SLS::Data().Level.Value() > 2)
    if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowInterstitial();
  // The first flag keeps the stored level, so the hub offers the same one again; the second
  // unloads the lost level's scene.
  if (MainScript* m = MainScript::Instance(); m && m->LevelLoader) m->LevelLoader->LoadHab(false, true);
}

}  // namespace pursuit
