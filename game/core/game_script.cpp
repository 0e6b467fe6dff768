#include "game/core/game_script.h"

#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actions/block_timer.h"
#include "game/actions/buttons.h"
#include "game/audio/music_manager.h"
#include "game/core/lose_timer.h"
#include "game/core/lose_ui.h"
#include "game/core/win_ui.h"
#include "game/economy/energy_bar.h"
#include "game/vehicles/car.h"
#include "game/record/data.h"
#include "game/core/main_script.h"
#include "game/core/news_line.h"
#include "game/shell/action_slot.h"
#include "game/util/color_ext.h"

namespace pursuit {

void GameScript::Awake() {
  self = this;
  if (!Units.Camera) Units.Camera = GameCamera;
}

void GameScript::Start() {
  // Until the tutorial is done no button is offered: its steps open them one at a time, and
  // nothing gives one back meanwhile. The tank among them would bring a police car that ends a
  // step without its lesson, and its refused advertisement would grey the police button.
  if (SLS::Data().TutorDone.Value() == 0) BtnsActive = {false, false, false, false};
  MainScript* m = MainScript::Instance();
  if (m) m->ShowSettings(true);
  if (m && m->EnergyBar) m->EnergyBar->ShowEnergy();
  if (m) m->BtnsInit();
  RestoreButtons(-1);
  CheckBtnLevelText();
  RestoreValues();
  if (MusicManager* music = MusicManager::Instance()) music->SetMusicMode(MusicMode::Level);
}

void GameScript::CheckBtnLevelText() {
  MainScript* m = MainScript::Instance();
  if (!m) return;
  // The lock shows on the buttons a level does not offer, but not while the tutorial runs:
  // there the buttons open one by one.
  bool tutorial = m->TutorialRunning();
  for (size_t i = 0; i < 3; ++i)
    if (m->btnsThirdChild[i]) m->btnsThirdChild[i]->object().SetActive(!BtnsActive[i] && !tutorial);
}

void GameScript::RestoreValues() {
  MainScript* m = MainScript::Instance();
  if (!m) return;
  if (m->SniperText) m->SniperText->SetActive(false);
  HideUIonWIN(1);
  if (m->Buttons) {
    m->Buttons->copCount = {0, 0};
    // The counter would still read the last level's cars.
    m->Buttons->UpdateCopCounts();
  }
  // Before the vehicles of the level start and count themselves.
  Car::CopsCount = Car::RobCount = Car::MaxCopsCount = 0;
  if (m->EnergyBar) m->EnergyBar->maxEnergy = static_cast<float>(SLS::Data().Energy.Value());
  if (m->NewsLine) m->NewsLine->SetText(NewsText);
  if (m->WinUI) m->WinUI->Hide();
  if (m->LoseUI) m->LoseUI->Hide();
  if (m->NewsLine) m->NewsLine->ResetPos();
  if (!WinPortret.empty() && m->WinUI && m->WinUI->Image) m->WinUI->Image->sprite = WinPortret;
  if (m->LoseTimer) m->LoseTimer->StopTimer();
  // A roadblock window left open by the last level would keep this one in slow motion.
  if (m->BlockTimer && m->BlockTimer->isGoing) m->BlockTimer->TimerOut();
  if (m->EnergyBar) {
    m->EnergyBar->Energy = static_cast<float>(SLS::Data().Energy.Value());
    m->EnergyBar->UpdateBar(0);
  }
}

void GameScript::RestoreButtons(int index) {
  MainScript* m = MainScript::Instance();
  if (!m) return;
  if (index == -1) {
    for (int i = 0; i < ActionSlot::Count; ++i) m->BtnSetActive(i, BtnsActive[i], false);
  } else if (index >= 0 && index < ActionSlot::Count) {
    m->BtnSetActive(index, BtnsActive[index], false);
  }
}

void GameScript::DisableButtons() {
  if (MainScript* m = MainScript::Instance())
    for (int i = 0; i < ActionSlot::Count; ++i) m->BtnSetActive(i, false, false);
}

void GameScript::HideUIonWIN(int rgb_a) {
  MainScript* m = MainScript::Instance();
  if (!m) return;
  // Hidden means not pressable: faded out, the restart button would restart a won level (its
  // money kept, the level not advanced). To the UI a clear graphic is still a hit area, as the
  // aim's full-screen fire control needs, so the fade alone cannot say it.
  const bool hidden = rgb_a <= 0;
  if (!hidden) {
    for (auto& g : m->offUIonWINHitAreas)
      if (g) g->raycastTarget = true;
    m->offUIonWINHitAreas.clear();
  }
  for (auto& widget : m->offUIonWIN) {
    if (!widget) continue;
    for (engine::Graphic* g : widget->GetComponentsInChildren<engine::Graphic>()) {
      g->color = SetAlfa(g->color, static_cast<float>(rgb_a));
      if (hidden && g->raycastTarget) {
        g->raycastTarget = false;
        m->offUIonWINHitAreas.emplace_back(*g);
      }
    }
  }
}

}  // namespace pursuit
