/*
 * Switches between the item grids and passes an advertisement's reward to the button waiting for
 * it. A recorded flag of 1 marks a tab with something new until that tab is opened. Start
 * refreshes the markers before it opens tab 0, so that tab's marker is active when its hide
 * trigger is set.
 */
#include "game/hub/grid_buttons.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/view/animator.h"
#include "game/ads/publisher.h"
#include "game/hub/item_button.h"
#include "game/hub/item_grid.h"
#include "game/record/data.h"

namespace pursuit {

void GridButtons::Start() {
  CheckNewItem();
  ShowGrid(0);
  reward_ = SubscribeRewardReceived(
      [](const std::string&, const engine::AdReward&, const engine::AdInfo&, AdRewardType type) {
        engine::log::Info(std::string(Name(type)));
        if (type != AdRewardType::open_new_item_from_hub) return;
        // The waiting button may be gone when the reward arrives; then nothing is opened.
        if (ItemButton* button = CurrentButton.Get()) button->RealOpen();
      });
}

void GridButtons::CheckNewItem() {
  const Data& data = SLS::Data();
  for (size_t i = 0; i < NewItemCheck.size(); ++i)
    if (NewItemCheck[i]) NewItemCheck[i]->object().SetActive(data.NewItemCheck[static_cast<int>(i)] == 1);
}

void GridButtons::ShowGrid(int grid) {
  Data& data = SLS::Data();
  if (data.NewItemCheck[grid] == 1) {
    // Cleared in the record as well, so a later CheckNewItem does not bring the marker back.
    data.NewItemCheck.Set(grid, 0);
    if (grid >= 0 && grid < static_cast<int>(NewItemCheck.size()) && NewItemCheck[static_cast<size_t>(grid)])
      NewItemCheck[static_cast<size_t>(grid)]->SetTrigger("Hide");
  }
  for (size_t i = 0; i < backs.size(); ++i)
    if (backs[i]) backs[i]->object().SetActive(static_cast<int>(i) == grid);
  for (size_t i = 0; i < grids.size(); ++i)
    if (grids[i]) grids[i]->object().SetActive(static_cast<int>(i) == grid);
}

}  // namespace pursuit
