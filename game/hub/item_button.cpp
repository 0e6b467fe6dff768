/*
 * Turns an item's recorded number into a button state and writes the player's choice back. Start
 * reads the number: below 1 is locked, from 1 to under 2 offers opening, and 2 is opened. Open
 * hands over to the item canvas, which calls RealOpen on the remembered button; that marks the
 * item opened and chooses it through OnClick.
 */
#include "game/hub/item_button.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actions/player_actions_collection.h"
#include "game/ads/publisher.h"
#include "game/core/main_script.h"
#include "game/hub/grid_buttons.h"
#include "game/hub/item_grid.h"
#include "game/hub/new_item_canvas.h"

namespace pursuit {

void ItemButton::Awake() {
  image = GetComponent<engine::Image>();
  MainScript* m = MainScript::Instance();
  PlayerActionsCollection* catalogue = m ? m->PlayerActionsCollection.Get() : nullptr;
  if (catalogue && itemGrid && costText)
    if (PlayerAction* action = catalogue->GetPlayerAction(itemGrid->ActionID, actionValueID))
      costText->text = std::to_string(action->Price);
}

void ItemButton::Start() {
  const float s = SLS::Data().Items[static_cast<int>(item)];
  // isLocked set beforehand keeps the item locked whatever the record says.
  if (s < 1 || isLocked) {
    SetLock(true);
    SetSprite(0);
    return;
  }
  SetLock(false);
  if (s >= 2) {
    isOpened = true;
    SetSprite(1);
  } else {
    SendAdOffer(AdRewardType::open_new_item);
    if (OpenButton) OpenButton->SetActive(true);
    SetSprite(0);
  }
  if (itemGrid && SLS::Data().ActiveActions[itemGrid->ActionID] == actionValueID) SetChoosen(true);
}

void ItemButton::SetSprite(int i) {
  if (image) image->sprite = sprites[static_cast<size_t>(i)];
}

void ItemButton::SetLock(bool locked) {
  isLocked = locked;
  if (openImage) openImage->object().SetActive(!locked);
  if (lockedImage) lockedImage->object().SetActive(locked);
  if (locked) SetSprite(0);
}

// Also records the action when v is false, so the button being chosen must come last; its write to
// currentBtn and ActiveActions is the one that stands.
void ItemButton::SetChoosen(bool v) {
  SetSprite(v ? 2 : 1);
  if (itemGrid) {
    itemGrid->currentBtn = this;
    SLS::Data().ActiveActions.Set(itemGrid->ActionID, actionValueID);
  }
  _choosen = v;
}

void ItemButton::OnClick() {
  if (!isOpened || isLocked) return;
  const auto change = SLS::Change();  // one choice, though the old one is written first
  if (itemGrid && itemGrid->currentBtn) itemGrid->currentBtn->SetChoosen(false);
  SetChoosen(true);
}

void ItemButton::Open() {
  // Set before OpenItem, which may open the item at once and look for this button.
  GridButtons::CurrentButton = this;
  if (MainScript* m = MainScript::Instance(); m && m->NewItemCanvas)
    if (auto* canvas = dynamic_cast<NewItemCanvas*>(m->NewItemCanvas.Get())) canvas->OpenItem(item);
}

void ItemButton::RealOpen() {
  engine::log::Info("RealOpen Button");
  const auto change = SLS::Change();  // opened and chosen
  SLS::Data().Items.Set(static_cast<int>(item), 2);
  isOpened = true;
  if (OpenButton) OpenButton->SetActive(false);
  // isOpened has to be set by now, as OnClick ignores an unopened item.
  OnClick();
}

}  // namespace pursuit
