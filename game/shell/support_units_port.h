#pragma once
// The support units the action bar calls in, as they reach one another: the level's own (the
// aim overlay, the rocket, the helicopter), the roadblock window and the aim's hint.
#include "game/shell/level_units.h"

namespace pursuit {

class BlockTimer;

class SupportUnitsPort {
 public:
  // Null while no level is loaded.
  virtual LevelUnits* Units() = 0;
  virtual BlockTimer* BlockWindow() const = 0;
  virtual void ShowSniperText(bool shown) = 0;

 protected:
  ~SupportUnitsPort() = default;
};

}  // namespace pursuit
