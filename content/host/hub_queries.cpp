/*
 * Answers questions about the hub by looking up live scene objects on each call and reading what
 * they show. Nothing is kept between calls, so an answer can be out of date as soon as the scene
 * changes. Positions come from CenterOf, and numbers are parsed from label text rather than taken
 * from the game's record; TownStage is the exception and reads the record. An empty optional does
 * not say whether a control is missing or merely hidden.
 */
#include "content/host/hub_queries.h"

#include "content/host/center_of.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/main_script.h"
#include "game/economy/money.h"
#include "game/hub/car_button.h"
#include "game/hub/hub_canvas.h"
#include "game/hub/hub_game.h"
#include "game/hub/item_button.h"
#include "game/hub/new_item_canvas.h"
#include "game/hub/pay_money_text.h"
#include "game/hub/rob_hub.h"
#include "game/hub/set_weapon.h"

namespace pursuit::content {
namespace {

// Null stands both for no current engine and for no such object, so callers need a single check.
template <class T>
T* Find() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->FindObjectOfType<T>() : nullptr;
}

// A null parent gives null, so lookups can be nested, as for the tabs below, without a check at
// each step.
engine::SceneObject* Child(engine::SceneObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  engine::Transform* t = parent->transform().Find(name);
  return t ? &t->object() : nullptr;
}

// The cast yields null when the main script's canvas is empty or of another type; callers treat
// both as no screen.
NewItemCanvas* Screen() {
  MainScript* m = MainScript::Instance();
  return m ? dynamic_cast<NewItemCanvas*>(m->NewItemCanvas.Get()) : nullptr;
}

ItemButton* ButtonOf(Item item) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) return nullptr;
  for (ItemButton* b : e->FindObjectsOfType<ItemButton>())
    if (b->item == item) return b;
  return nullptr;
}

// A hidden label counts as having no number, even if its text still holds one.
std::optional<int> Number(const engine::Text* t) {
  if (!t || !t->object().activeInHierarchy()) return std::nullopt;
  return engine::ParseInt(t->text);
}

}  // namespace

std::optional<glm::vec2> HubControlAt(HubControl control) {
  HubGame* hub = HubGame::Current();
  NewItemCanvas* screen = Screen();
  // Callers still test screen themselves, because an argument such as screen->OkButton is
  // evaluated before this lambda runs.
  auto screenButton = [&](const engine::Ref<engine::SceneObject>& b) -> std::optional<glm::vec2> {
    return screen && screen->panel && screen->panel->activeInHierarchy() ? CenterOf(b.Get()) : std::nullopt;
  };
  switch (control) {
    case HubControl::Start:
      return hub && hub->HubCanvas ? CenterOf(hub->HubCanvas->startButton.Get()) : std::nullopt;
    case HubControl::Booster0:
    case HubControl::Booster1:
    case HubControl::Booster2: {
      // Relies on the three boosters standing in a row in HubControl: Booster2 gives 2, which is
      // compared with each button's own booster value.
      const int i = static_cast<int>(control) - static_cast<int>(HubControl::Booster0);
      for (auto& b : CarButton::btnsList)
        if (b && static_cast<int>(b->booster) == i) return CenterOf(&b->object());
      return std::nullopt;
    }
    case HubControl::PayMoney: {
      PayMoneyText* pay = Find<PayMoneyText>();
      return pay ? CenterOf(&pay->object()) : std::nullopt;
    }
    case HubControl::Tab0:
    case HubControl::Tab1:
    case HubControl::Tab2: {
      if (!hub || !hub->SetWeapon || !hub->SetWeapon->IsActive) return std::nullopt;
      const int i = static_cast<int>(control) - static_cast<int>(HubControl::Tab0);
      // Found by the names the hub's UI gives them: Tab1 gives 1, so "Tab1" is looked up under
      // "Grids". Renaming either there breaks this without a compile error.
      return CenterOf(Child(Child(&hub->SetWeapon->object(), "Grids"), "Tab" + std::to_string(i)));
    }
    case HubControl::ItemOk: return screen ? screenButton(screen->OkButton) : std::nullopt;
    case HubControl::ItemAdd: return screen ? screenButton(screen->AddButton) : std::nullopt;
    case HubControl::ItemAddNoThanks: return screen ? screenButton(screen->AddNoThanks) : std::nullopt;
    case HubControl::ItemOpen: return screen ? screenButton(screen->OpenButton) : std::nullopt;
    case HubControl::ItemOpenNoThanks: return screen ? screenButton(screen->OpenNoThanks) : std::nullopt;
    case HubControl::ItemOpenFree: return screen ? screenButton(screen->OpenButtonFree) : std::nullopt;
  }
  // Each case returns, so only a value outside the enum gets here.
  return std::nullopt;
}

std::optional<glm::vec2> ItemAt(Item item) {
  ItemButton* b = ButtonOf(item);
  return b ? CenterOf(&b->object()) : std::nullopt;
}

std::optional<glm::vec2> ItemOpenAt(Item item) {
  ItemButton* b = ButtonOf(item);
  return b && b->OpenButton ? CenterOf(b->OpenButton.Get()) : std::nullopt;
}

std::optional<ItemLook> ItemLooks(Item item) {
  ItemButton* b = ButtonOf(item);
  if (!b || !b->object().activeInHierarchy() || !b->started()) return std::nullopt;
  // The lock is tested before the sprite, so a locked item reads Locked whatever its slot looks
  // like.
  if (b->lockedImage && b->lockedImage->object().activeSelf()) return ItemLook::Locked;
  const std::string sprite = b->image ? b->image->sprite : "";
  // The sprites are set in the order locked, plain, chosen: "item_slot_chosen" gives Chosen,
  // "item_slot" gives Opened, and anything else falls through to NotOpened.
  if (sprite == b->sprites[2]) return ItemLook::Chosen;
  if (sprite == b->sprites[1]) return ItemLook::Opened;
  return ItemLook::NotOpened;
}

// Empty when no button carries this booster number, and also when the price label is hidden.
std::optional<int> BoosterCost(int booster) {
  for (auto& b : CarButton::btnsList)
    if (b && static_cast<int>(b->booster) == booster) return Number(b->updateCostText.Get());
  return std::nullopt;
}

std::optional<int> MoneyShown() {
  MainScript* m = MainScript::Instance();
  return m && m->Money ? Number(m->Money->money.Get()) : std::nullopt;
}

std::optional<int> PrisonIncomeShown() {
  PayMoneyText* pay = Find<PayMoneyText>();
  return pay ? Number(pay->money.Get()) : std::nullopt;
}

bool ItemScreenShown() {
  NewItemCanvas* screen = Screen();
  return screen && screen->panel && screen->panel->activeInHierarchy();
}

bool SetUpShown() {
  HubGame* hub = HubGame::Current();
  return hub && hub->SetWeapon && hub->SetWeapon->IsActive;
}

bool NewStageShown() {
  RobHub* rob = Find<RobHub>();
  return rob && rob->newLevelPanel && rob->newLevelPanel->activeInHierarchy();
}

int TownStage() { return HubGame::Current() ? SLS::Data().Stage.Value() : 0; }

}  // namespace pursuit::content
