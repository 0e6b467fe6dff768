/*
 * Draws the record's switches as icons and folds or unfolds the row of buttons beside the settings
 * button. A click flips settingsOpened and starts OpenClose, which feeds SetAlfa frame by frame
 * until the row is fully shown or Folded turns its buttons off. A hold reported by the input
 * controller takes the same path through AutoHide. Switch clicks write the record first, then draw
 * the icon from the value read back.
 */
#include "game/settings/settings_ui.h"

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/record/data.h"
#include "game/util/color_ext.h"
#include "game/util/haptics.h"
#include "game/view/input_controller.h"

namespace pursuit {
namespace {

void SetAlpha(engine::Image* image, float alpha) {
  if (image) image->color = SetAlfa(image->color, alpha);
}

engine::Image* Background(const engine::Ref<engine::Button>& button) {
  return button ? button->GetComponent<engine::Image>() : nullptr;
}

void ShowIcon(const engine::Ref<engine::Image>& icon, bool on, const std::string& onSprite, const std::string& offSprite) {
  if (icon) icon->sprite = on ? onSprite : offSprite;
}

}  // namespace

void SettingsUI::Init() {
  Data& data = SLS::Data();
  ShowIcon(sound, data.SoundEnabled.Value(), soundOn, soundOff);
  ShowIcon(vibration, data.VibrationEnabled.Value(), vibrationOn, vibrationOff);
  Haptics::enabled = data.VibrationEnabled.Value();
  SetAlpha(settings.Get(), imagesAlpha);
  SetAlpha(Background(settingsButton), backgroundAlpha);
  // Init can run again without adding a second hold handler. If there is no input controller yet,
  // the flag stays false and a later call tries again.
  if (!holdSubscribed_) {
    if (InputController* input = InputController::Instance()) {
      holdStart_ = input->OnHoldStart.Add([this](glm::vec3) { AutoHide(); });
      holdSubscribed_ = true;
    }
  }
}

void SettingsUI::OnClickOnSettings() {
  settingsOpened = !settingsOpened;
  // A fade still running would fight the new one over the same alphas, and an old fold would end
  // by switching off the buttons just opened.
  StopAllRoutines();
  StartRoutine(OpenClose(settingsOpened));
}

void SettingsUI::AutoHide() {
  // The click handler toggles, so without this test a hold on a folded row would open it.
  if (settingsOpened) OnClickOnSettings();
}

void SettingsUI::OnSoundClick() {
  Data& data = SLS::Data();
  data.SoundEnabled.SetValue(!data.SoundEnabled.Value());
  ShowIcon(sound, data.SoundEnabled.Value(), soundOn, soundOff);
}

void SettingsUI::OnMusicClick() {
  Data& data = SLS::Data();
  data.MusicEnabled.SetValue(!data.MusicEnabled.Value());
  ShowIcon(music, data.MusicEnabled.Value(), musicOn, musicOff);
}

void SettingsUI::OnVibrationClick() {
  Data& data = SLS::Data();
  data.VibrationEnabled.SetValue(!data.VibrationEnabled.Value());
  bool on = data.VibrationEnabled.Value();
  ShowIcon(vibration, on, vibrationOn, vibrationOff);
  Haptics::enabled = on;
  if (on) Haptics::Light();
}

// Folds the row, as a hold would, and opens the about panel over the screen.
void SettingsUI::OnAboutClick() {
  AutoHide();
  if (aboutPanel) aboutPanel->SetActive(true);
}

void SettingsUI::ShowSettingsButton() {
  if (settings) settings->object().SetActive(true);
}

void SettingsUI::HideSettingsButton() {
  if (settings) settings->object().SetActive(false);
  StopAllRoutines();
  // A hidden panel cannot run a fade; it folds at once.
  if (object().activeInHierarchy()) StartRoutine(OpenClose(false));
  else Folded();
}

void SettingsUI::Folded() {
  SetAlfa(0);
  for (const auto& b : {soundButton, musicButton, vibrationButton, aboutButton})
    if (b) b->object().SetActive(false);
}

engine::Routine SettingsUI::OpenClose(bool open) {
  const engine::Ref<engine::Button> switches[] = {soundButton, musicButton, vibrationButton, aboutButton};
  float t = 0;
  if (open)
    for (const auto& b : switches)
      if (b) b->object().SetActive(true);
  // With frames of 0.06 s an opening passes 0.3, 0.6, 0.9 and then 1.2; the last step overshoots,
  // so SetAlfa(1) or Folded sets the exact end value afterwards.
  while (t < FadeSeconds) {
    // Real time: the row must unfold while the chase is frozen (tutorial, continue panel).
    t += engine::Time::unscaledDeltaTime;
    SetAlfa(open ? t / FadeSeconds : 1 - t / FadeSeconds);
    co_await engine::NextFrame();
  }
  if (open) SetAlfa(1);
  else Folded();
}

// t scales the configured alphas: backgroundAlpha 0.5 at t 0.4 gives 0.2. A missing button skips
// its icon too.
void SettingsUI::SetAlfa(float t) {
  const std::pair<const engine::Ref<engine::Button>*, const engine::Ref<engine::Image>*> rows[] = {
      {&soundButton, &sound}, {&musicButton, &music}, {&vibrationButton, &vibration}, {&aboutButton, &about}};
  for (auto [button, icon] : rows) {
    if (!*button) continue;
    SetAlpha(Background(*button), backgroundAlpha * t);
    SetAlpha(icon->Get(), imagesAlpha * t);
  }
}

}  // namespace pursuit
