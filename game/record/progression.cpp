/*
 * Moves a record up one stage as a single change, with step sizes the caller may override.
 */
#include "game/record/progression.h"

#include "game/record/data.h"

namespace pursuit {

bool Progression::StageUp(Data& data, int neededPerStage, int energyPerStage, int maxEnergy) {
  const auto change = SLS::Change();
  data.Stage.SetValue(engine::AddSat(data.Stage.Value(), 1));
  data.Upgrades.SetValue(0);
  if (data.UpgradesNeeded.Value() <= UpgradesNeededGrowsUpTo)
    data.UpgradesNeeded.SetValue(engine::AddSat(data.UpgradesNeeded.Value(), neededPerStage));
  const int energy = engine::AddSat(data.Energy.Value(), energyPerStage);
  data.Energy.SetValue(energy > maxEnergy ? maxEnergy : energy);
  // Landing exactly on the maximum, as 950 + 50 = 1000, returns false; 980 + 50 is cut to 1000 and
  // returns true.
  return energy > maxEnergy;
}

}  // namespace pursuit
