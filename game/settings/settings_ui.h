#pragma once
// The settings corner: one button that unfolds, with a short fade, the switches for sound,
// music and vibration (and an about button). Each switch writes the record at once; the
// audio managers and the haptics obey it. Starting to hold a finger anywhere folds the row.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace pursuit {

class SettingsUI : public engine::Component {
 public:
  float imagesAlpha = 1;
  float backgroundAlpha = 1;
  engine::Ref<engine::Button> settingsButton, soundButton, musicButton, vibrationButton, aboutButton;
  std::string soundOn, soundOff, musicOn, musicOff, vibrationOn, vibrationOff;
  engine::Ref<engine::Image> settings, sound, music, vibration, about;
  bool settingsOpened = false;
  // Opened by the about button: the game's version and the notices a release must show.
  engine::Ref<engine::SceneObject> aboutPanel;

  static constexpr float FadeSeconds = 0.2f;

  void Start() override { Init(); }
  void Init();
  void OnClickOnSettings();
  void AutoHide();
  void OnSoundClick();
  void OnMusicClick();
  void OnVibrationClick();
  void OnAboutClick();
  void ShowSettingsButton();
  void HideSettingsButton();
  engine::Routine OpenClose(bool open);
  void SetAlfa(float t);

 private:
  void Folded();
  bool holdSubscribed_ = false;
  engine::Subscription holdStart_;
};

}  // namespace pursuit
