#pragma once
// The energy meter that the actions are paid from.
namespace pursuit {

class EnergyPort {
 public:
  virtual bool EnergyUnlimited() const = 0;
  virtual float CurrentEnergy() const = 0;
  // Adds delta (negative to spend) and redraws the meter.
  virtual void UpdateEnergy(float delta) = 0;

 protected:
  ~EnergyPort() = default;
};

}  // namespace pursuit
