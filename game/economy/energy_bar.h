#pragma once
// The energy meter of a chase: full at the start, refilled every second up to the maximum,
// spent by the action bar; after every change it shows which buttons can be afforded.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/shell/action_bar_port.h"
#include "game/shell/energy_port.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pursuit {

class EnergyBar : public engine::Component {
 public:
  engine::Ref<engine::Image> fill;
  float plusTimer = 1;   // seconds between refills
  float plusValue = 10;  // energy per refill
  float maxEnergy = 0;
  float Energy = 0;
  engine::Ref<engine::Text> EnergyValueText;  // the first label among the children
  engine::Ref<EnergyPort> energyPort;         // whether energy is unlimited
  engine::Ref<ActionBarPort> actionBar;       // the buttons shown affordable or not

  void Awake() override;
  void Start() override;

  void ShowEnergy();
  void HideEnergy();
  // Adds value (negative to spend; no clamping) and redraws the meter and the buttons.
  void UpdateBar(float value);
  engine::Routine EnergyPlus();
  void FullEnergy();

 private:
  engine::Subscription reward_;
  engine::Subscription closed_;
};

}  // namespace pursuit
