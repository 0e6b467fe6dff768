#include "content/hub/main_parts.h"

#include <string>

#include "content/hub/hub_widgets.h"
#include "content/hub/level_values.h"
#include "content/icons/icon_names.h"
#include "content/palette.h"
#include "content/scene_kit.h"
#include "engine/scene/templates.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/main_script.h"
#include "game/economy/money.h"
#include "game/economy/time_pay.h"
#include "game/hub/new_item_canvas.h"

namespace pursuit::content {
namespace {

using engine::SceneObject;
namespace m = metrics;

// The loops below cast 0 to 9 to Item, so this must equal the number of items.
constexpr int kItems = 10;

// Each item's grid: police cars 0, shooting 1, roadblocks 2.
int GridOf(Item item) {
  // The police cars fall under default, and so would a new item that gets no case of its own.
  switch (item) {
    case Item::Shoot_1: case Item::Shoot_2: case Item::Shoot_3: return 1;
    case Item::Block_1: case Item::Block_2: case Item::Block_3: return 2;
    default: return 0;
  }
}

const engine::Template& MinusLabelTemplate() {
  if (const engine::Template* t = engine::Templates::Find("minus_label")) return *t;
  return engine::Templates::Add("minus_label", [](engine::Scene& scene, engine::Transform* parent) -> SceneObject& {
    SceneObject& o = scene.CreateObject("MinusLabel", parent);
    o.AddComponent<engine::RectTransform>().sizeDelta = {260, 64};
    // Left of the counter it is spent from, on its row: below it lie the hub's stage bar and
    // the chase's timers, which would hide or crowd it.
    o.GetComponent<engine::RectTransform>()->anchoredPosition = {-290, 0};
    OverTheView(hub::Label(o, "Text", {0.5f, 0.5f}, {0, 0}, {260, 64}, "", m::BodySize, palette::Warning));
    return o;
  });
}

void BuildMoneyCounter(SceneObject& canvas, MainScript& main) {
  // Left of the restart button (a touch target, 24 in from the edge), 24 clear of it.
  engine::RectTransform& r = engine::Widget(canvas, "Money", {1, 1}, {1, 1}, {1, 1}, {-192, -m::TopMargin - 70}, {300, 80});
  AddImage(r.object(), "panel", palette::Panel).raycastTarget = false;
  hub::Box(r.object(), "Coin", {0, 0.5f}, {40, 0}, {56, 56}, "coin", palette::Good);
  Money& money = r.object().AddComponent<Money>();
  money.money = &OverTheView(hub::Label(r.object(), "Value", {0.5f, 0.5f}, {30, 0}, {220, 70}, "0", m::BodySize, palette::Good));
  money.minusTemplate = &MinusLabelTemplate();
  main.Money = money;
}

// What each item brings, named under its picture once it is opened.
const char* UnitName(Item item) {
  switch (item) {
    case Item::Cop_1: return "POLICE SALOON";
    case Item::Cop_2: return "POLICE HATCH";
    case Item::Cop_3: return "POLICE VAN";
    case Item::Cop_4: return "HEAVY POLICE CAR";
    case Item::Shoot_1: return "SNIPER";
    case Item::Shoot_2: return "ROCKET";
    case Item::Shoot_3: return "HELICOPTER";
    case Item::Block_1: return "BARRIERS";
    case Item::Block_2: return "SPIKE STRIPS";
    case Item::Block_3: return "MINES";
  }
  return "";
}

void BuildItemScreen(engine::Scene& scene, MainScript& main) {
  SceneObject& canvas = CanvasObject(scene, "NewItemCanvas", sorting::ItemScreen);
  NewItemCanvas& screen = canvas.AddComponent<NewItemCanvas>();
  // The screen stands for itself: the chase dimmed behind it, the win panel it follows hidden
  // under its opaque panel, and no press reaching either.
  engine::RectTransform& root = engine::Widget(canvas, "Screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddImage(root.object(), "white", palette::Dimming);
  // Wider and taller than the win panel, which lies centred under it.
  engine::RectTransform& p = engine::Widget(SafeRoot(root.object()), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {0, 80}, {m::PanelWidth + 60, 1100});
  AddImage(p.object(), "panel", palette::Panel);
  SceneObject& panel = p.object();
  hub::Label(panel, "Title", {0.5f, 1}, {0, -90}, {860, 100}, "NEW ITEM", m::TitleSize, palette::Text);
  SceneObject& sprites = hub::Box(panel, "Sprites", {0.5f, 0.5f}, {0, 160}, {420, 420}, "", {0, 0, 0, 0});
  // The opened item: its picture large on a burst, its name below; drawn before, so beneath it.
  SceneObject& effects = hub::Box(panel, "ModelsEffects", {0.5f, 0.5f}, {0, 170}, {500, 500}, "rays", palette::ItemBurst);
  SceneObject& models = hub::Box(panel, "Models", {0.5f, 0.5f}, {0, 170}, {400, 400}, "", {0, 0, 0, 0});
  for (int i = 0; i < kItems; ++i) {
    const Item item = static_cast<Item>(i);
    const std::string name(Name(item));
    const std::string icon = ItemIconSprite(item);
    SceneObject& picture = hub::Box(sprites, name, {0.5f, 0.5f}, {0, 0}, {400, 400}, icon, palette::ItemToCollect);
    SceneObject& fill = hub::Box(picture, "Fill", {0.5f, 0.5f}, {0, 0}, {400, 400}, icon, engine::Color::White());
    fill.GetComponent<engine::Image>()->type = engine::Image::Type::Filled;
    SceneObject& model = hub::Box(models, name, {0.5f, 0.5f}, {0, 0}, {400, 400}, icon, engine::Color::White());
    hub::Label(model, "Name", {0.5f, 0.5f}, {0, -230}, {860, 90}, UnitName(item), m::TitleSize * 0.75f, palette::Accent);
  }
  screen.percentText = &hub::Label(panel, "Percent", {0.5f, 0.5f}, {0, -120}, {600, 90}, "0 %", m::TitleSize, palette::Accent);
  screen.OkButton = hub::TextButton(panel, "OkButton", {0.5f, 0}, {0, 280}, {560, 150}, "OK", m::BodySize, palette::Accent,
                                    hub::Call(screen, &NewItemCanvas::Close));
  screen.AddButton = hub::TextButton(panel, "AddButton", {0.5f, 0}, {0, 280}, {720, 150}, "COMPLETE FOR AN AD", m::BodySize,
                                     palette::Good, hub::Call(screen, &NewItemCanvas::Add));
  screen.OpenButton = hub::TextButton(panel, "OpenButton", {0.5f, 0}, {0, 280}, {720, 150}, "OPEN FOR AN AD", m::BodySize,
                                      palette::Good, hub::Call(screen, &NewItemCanvas::Open));
  screen.OpenButtonFree = hub::TextButton(panel, "OpenButtonFree", {0.5f, 0}, {0, 280}, {560, 150}, "OPEN", m::BodySize,
                                          palette::Accent, hub::Call(screen, &NewItemCanvas::RealOpen));
  // Each decline under its offer, and shown only with it: once the item is opened, OK alone
  // goes on.
  screen.AddNoThanks = hub::TextButton(*screen.AddButton, "AddNoThanks", {0.5f, 0.5f}, {0, -180}, {420, m::TouchTarget},
                                       "NO, THANKS", m::SmallSize, palette::Inactive, hub::Call(screen, &NewItemCanvas::Close));
  screen.OpenNoThanks = hub::TextButton(*screen.OpenButton, "OpenNoThanks", {0.5f, 0.5f}, {0, -180}, {420, m::TouchTarget},
                                        "NO, THANKS", m::SmallSize, palette::Inactive, hub::Call(screen, &NewItemCanvas::Close));
  for (const auto* b : {&screen.OkButton, &screen.AddButton, &screen.OpenButton, &screen.OpenButtonFree,
                        &screen.AddNoThanks, &screen.OpenNoThanks})
    (*b)->SetActive(false);
  screen.panel = root.object();
  screen.spritesParent = sprites;
  screen.modelsParent = models;
  screen.modelsEffects = effects;
  root.object().SetActive(false);
  main.NewItemCanvas = screen;
}

}  // namespace

void BuildMoneyAndItems(engine::Scene& scene, SceneObject& canvas, MainScript& main) {
  main.EnemyUI = LevelValues();
  // Clearing first keeps a second call from doubling the list. Entry i is the grid of the item
  // with value i, numbered like the tabs in BuildGrids.
  main.ItemTypes.clear();
  for (int i = 0; i < kItems; ++i) main.ItemTypes.push_back(GridOf(static_cast<Item>(i)));
  main.timePay = scene.CreateObject("TimePay").AddComponent<TimePay>();
  BuildMoneyCounter(canvas, main);
  BuildItemScreen(scene, main);
}

}  // namespace pursuit::content
