/*
 * Draws the town and its upgrade bar from the stored record. CheckUpgradeStage counts one upgrade;
 * when the count meets the need, Progression::StageUp changes the record, the buildings are
 * swapped and the new-level panel replaces the bar until WaitAfterNewLevel swaps them back.
 * CellsCheck redraws the bar in either case, and Start makes the same draws without the puff.
 */
#include "game/hub/rob_hub.h"

#include <array>
#include <string>

#include "engine/core/saturating.h"
#include "engine/ui/text.h"
#include "engine/view/particle_effect.h"
#include "game/economy/hub_bar.h"
#include "game/hub/hub_game.h"
#include "game/record/data.h"
#include "game/record/progression.h"
#include "game/util/plus_text.h"

namespace pursuit {
namespace {

void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
  if (t) t->text = text;
}

// Maps a car's position in copCars to its item. The table is needed because Cop_4 has the value 9,
// apart from the other three at 0 to 2.
constexpr std::array<Item, 4> kCarSlots{Item::Cop_1, Item::Cop_2, Item::Cop_3, Item::Cop_4};

}  // namespace

void RobHub::Awake() {
  puffsParticles.clear();
  if (puff)
    for (engine::ParticleEffect* fx : puff->GetComponentsInChildren<engine::ParticleEffect>(true))
      puffsParticles.emplace_back(fx);
}

void RobHub::Start() {
  if (HubGame* hub = HubGame::Current()) SetShown(hub->NeedMoney, false);
  CellsCheck();
  UpdateStage(true);
  UpdateCars();
}

void RobHub::CheckUpgradeStage() {
  Data& data = SLS::Data();
  // Held to the end of the function, so the new count and the fields StageUp writes are saved
  // together; StageUp's own change joins this one.
  const auto change = SLS::Change();
  data.Upgrades.SetValue(engine::AddSat(data.Upgrades.Value(), 1));
  // Equality is enough because the count grows by one and StageUp sets it back to 0. With a need
  // of 3, the third upgrade lands here.
  if (data.Upgrades.Value() == data.UpgradesNeeded.Value()) {
    const bool full = Progression::StageUp(data, neededUpgradesPerStage, plusEnergtPerStage, maxEnergy);
    SetText(plusEnergy, full ? std::string("MAX") : PlusText(plusEnergtPerStage));
    UpdateStage(false);
    if (HubGame* hub = HubGame::Current(); hub && hub->EnergyBar) hub->EnergyBar->UpdateEnergy();
    // A wait left over from an earlier stage-up would otherwise hide the new panel too soon.
    StopAllRoutines();
    SetShown(newLevelPanel, true);
    SetShown(barPanel, false);
    SetText(newNextLevel, std::to_string(data.Stage.Value()));
    StartRoutine(WaitAfterNewLevel());
  }
  CellsCheck();
}

engine::Routine RobHub::WaitAfterNewLevel() {
  co_await engine::WaitRealSeconds(waitAfterNewLevel);
  SetShown(newLevelPanel, false);
  SetShown(barPanel, true);
}

void RobHub::UpdateStage(bool onInit) {
  if (stages.empty()) return;
  int k = SLS::Data().Stage.Value() - 1;
  if (k < 0) k = 0;
  // With five entries, stage 6 gives index 5, which becomes 4: the last town stays.
  if (k >= static_cast<int>(stages.size())) k = static_cast<int>(stages.size()) - 1;  // and no puff
  else if (!onInit) PuffEffect();
  for (int i = 0; i < static_cast<int>(stages.size()); ++i)
    if (i != k)
      for (auto& b : stages[static_cast<size_t>(i)].Builds) SetShown(b, false);
  // Shown after the others are hidden, so a building listed under several stages ends up visible.
  for (auto& b : stages[static_cast<size_t>(k)].Builds) SetShown(b, true);
}

void RobHub::CellsCheck() {
  const Data& data = SLS::Data();
  SetText(curLvl, std::to_string(data.Stage.Value()));
  SetText(nextLvl, std::to_string(engine::AddSat(data.Stage.Value(), 1)));
  for (int i = 0; i < static_cast<int>(gridCells.size()); ++i) {
    // With 2 upgrades of 4 needed, cells 0 to 3 show, 0 and 1 are filled, and the rest are hidden.
    if (i < data.UpgradesNeeded.Value()) {
      SetShown(gridCells[static_cast<size_t>(i)], true);
      if (i < static_cast<int>(gridCellsFill.size())) SetShown(gridCellsFill[static_cast<size_t>(i)], i < data.Upgrades.Value());
    } else {
      SetShown(gridCells[static_cast<size_t>(i)], false);
    }
  }
}

void RobHub::UpdateCars() {
  for (size_t i = 0; i < copCars.size() && i < kCarSlots.size(); ++i)
    SetShown(copCars[i], SLS::Data().Items[static_cast<int>(kCarSlots[i])] >= 2);
}

void RobHub::PuffEffect() {
  for (auto& fx : puffsParticles)
    if (fx) fx->Play();
}

}  // namespace pursuit
