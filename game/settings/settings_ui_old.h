#pragma once
// The older two-switch panel (sound and vibration). Each switch has an "on" look (child 0)
// and an "off" look (child 1); sound here is the listener's master volume. No scene builds it:
// the main scene carries the newer SettingsUI.
#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace pursuit {

class SettingsUIOld : public engine::Component {
 public:
  engine::Ref<engine::Image> vibroBtn, soundBtn;
  bool isVibro = true;
  bool isSound = true;
  std::array<engine::Ref<engine::SceneObject>, 2> vibroChilds, soundChilds;

  void Awake() override;
  void SoundSet(bool active);
  void VibroSet(bool active);
  void SoundClick() { SoundSet(!isSound); }
  void VibroClick() { VibroSet(!isVibro); }
  void ShowSettings();
};

}  // namespace pursuit
