#include "game/core/game_script.h"

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/record/data.h"
#include "game/core/main_script.h"
#include "game/core/news_line.h"
#include "game/util/color_ext.h"

namespace pursuit {

void GameScript::Awake() { self = this; }

void GameScript::Start() {
  // Until the tutorial is done, only the last action button is offered.
  if (SLS::Data().TutorDone.Value() == 0) BtnsActive = {false, false, false, true};
  CheckBtnLevelText();
  RestoreValues();
  if (MusicManager* music = MusicManager::Instance()) music->SetMusicMode(MusicMode::Level);
}

void GameScript::CheckBtnLevelText() {
  MainScript* m = MainScript::Instance();
  if (!m) return;
  // A level without the tutorial shows the lock on the buttons it does not offer.
  for (size_t i = 0; i < 3; ++i)
    if (m->btnsThirdChild[i]) m->btnsThirdChild[i]->object().SetActive(!BtnsActive[i]);
}

void GameScript::RestoreValues() {
  MainScript* m = MainScript::Instance();
  if (!m) return;
  if (m->SniperText) m->SniperText->SetActive(false);
  HideUIonWIN(1);
  if (m->NewsLine) m->NewsLine->SetText(NewsText);
  if (m->NewsLine) m->NewsLine->ResetPos();
}

void GameScript::HideUIonWIN(int rgb_a) {
  MainScript* m = MainScript::Instance();
  if (!m) return;
  for (auto& widget : m->offUIonWIN) {
    if (!widget) continue;
    for (engine::Graphic* g : widget->GetComponentsInChildren<engine::Graphic>())
      g->color = SetAlfa(g->color, static_cast<float>(rgb_a));
  }
}

}  // namespace pursuit
