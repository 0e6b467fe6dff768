#pragma once
// The rules the record grows by: the town's stages and the boosters' values. The hub follows
// them as the player buys; the record follows them again when it mends a change that an
// older build saved only in part.
#include "engine/core/saturating.h"

namespace pursuit {

class Data;

struct Progression {
  static constexpr int FirstUpgradesNeeded = 3;
  // A stage-up adds NeededUpgradesPerStage to UpgradesNeeded while it is at most this.
  static constexpr int UpgradesNeededGrowsUpTo = 6;
  static constexpr int NeededUpgradesPerStage = 1;
  static constexpr int LastUpgradesNeeded = UpgradesNeededGrowsUpTo + NeededUpgradesPerStage;
  static constexpr int EnergyPerStage = 50;
  static constexpr int MaxEnergy = 1000;
  static constexpr int BoosterValuePerLevel = 10;  // percentage points per upgrade

  // The next stage, no upgrades towards it yet, the next UpgradesNeeded and the stage's
  // energy, in that order. True when the energy stopped at its maximum.
  static bool StageUp(Data& data, int neededPerStage = NeededUpgradesPerStage, int energyPerStage = EnergyPerStage,
                      int maxEnergy = MaxEnergy);
  static int BoosterValue(int level) { return engine::MulSat(level, BoosterValuePerLevel); }
};

}  // namespace pursuit
