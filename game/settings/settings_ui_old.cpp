/*
 * Takes the two looks of each switch from its button's children, then applies the recorded states
 * on Awake. Clicks go through the same SoundSet and VibroSet, which keep look, flag and output in
 * step.
 */
#include "game/settings/settings_ui_old.h"

#include "engine/audio/audio_listener.h"
#include "engine/ui/image.h"
#include "game/record/data.h"
#include "game/util/haptics.h"

namespace pursuit {
namespace {

void TakeChildren(const engine::Ref<engine::Image>& button, std::array<engine::Ref<engine::SceneObject>, 2>& childs) {
  if (!button) return;
  engine::Transform& t = button->transform();
  // A button with one child leaves the second entry unset, and ShowLook passes over it.
  for (int i = 0; i < 2 && i < t.childCount(); ++i) childs[i] = t.GetChild(i).object();
}

void ShowLook(std::array<engine::Ref<engine::SceneObject>, 2>& childs, bool on) {
  if (childs[0]) childs[0]->SetActive(on);
  if (childs[1]) childs[1]->SetActive(!on);
}

}  // namespace

void SettingsUIOld::Awake() {
  TakeChildren(vibroBtn, vibroChilds);
  TakeChildren(soundBtn, soundChilds);
  // The record keeps a number here: 1 is on, anything else is off.
  SoundSet(SLS::Data().isSound.Value() == 1);
  VibroSet(SLS::Data().isVibro.Value() == 1);
}

void SettingsUIOld::SoundSet(bool active) {
  ShowLook(soundChilds, active);
  isSound = active;
  engine::AudioListener::volume = active ? 1.0f : 0.0f;
}

void SettingsUIOld::VibroSet(bool active) {
  ShowLook(vibroChilds, active);
  isVibro = active;
  Haptics::enabled = active;
  if (active) Haptics::Light();
}

void SettingsUIOld::ShowSettings() {
  if (!soundBtn) return;
  engine::Transform* parent = soundBtn->transform().parent();
  if (!parent) return;
  // The parent is switched, so everything under it shows or hides together with the sound button.
  parent->object().SetActive(!soundBtn->object().activeInHierarchy());
}

}  // namespace pursuit
