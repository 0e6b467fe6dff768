#pragma once
// The per-level controller: resets the shell for a new chase when its level starts.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/level_units.h"

namespace pursuit {

class CameraForwarding;

class GameScript : public engine::Component {
 public:
  static GameScript* Instance() { return self.Get(); }

  std::string NewsText = "[NEWS] ";
  std::string WinPortret;  // a sprite: the win panel's portrait in this level; empty keeps it
  std::array<bool, 4> BtnsActive{};  // which action buttons this level offers
  engine::Ref<CameraForwarding> GameCamera;
  LevelUnits Units;  // the aim overlay, the rocket, the helicopter of this level

  void Awake() override;
  void Start() override;

  void RestoreValues();
  // Alpha of every image and label under the widgets faded on a win: 0 invisible and not
  // pressable, 1 opaque and pressable as before.
  void HideUIonWIN(int rgb_a);
  void CheckBtnLevelText();
  // Button index (all four for -1) takes this level's state; DisableButtons turns all off.
  void RestoreButtons(int index);
  void DisableButtons();

 private:
  static inline engine::Ref<GameScript> self;
};

}  // namespace pursuit
