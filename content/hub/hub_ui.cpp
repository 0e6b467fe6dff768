#include "content/hub/hub_ui.h"

#include <array>
#include <string>

#include "content/hub/hub_widgets.h"
#include "content/icons/icon_names.h"
#include "content/icons/level_previews.h"
#include "content/hub/level_values.h"
#include "content/palette.h"
#include "content/scene_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/text.h"
#include "engine/view/animator.h"
#include "game/core/hab_script.h"
#include "game/economy/hub_bar.h"
#include "game/hub/camera_mover.h"
#include "game/hub/car_button.h"
#include "game/hub/enemy_info.h"
#include "game/hub/grid_buttons.h"
#include "game/hub/hand_hub.h"
#include "game/hub/hub_canvas.h"
#include "game/hub/hub_game.h"
#include "game/hub/item_button.h"
#include "game/hub/item_grid.h"
#include "game/hub/need_money_notice.h"
#include "game/hub/pay_money_text.h"
#include "game/hub/rob_hub.h"
#include "game/hub/set_bg.h"
#include "game/hub/set_weapon.h"
#include "game/hub/start_game.h"

namespace pursuit::content {
namespace {

using engine::SceneObject;
using glm::vec2;
using hub::Box;
using hub::Call;
using hub::Label;
using hub::TextButton;
namespace m = metrics;

constexpr vec2 kCentre{0.5f, 0.5f};
// The hub's top and bottom groups keep to their edges of the safe area, so a banner, which
// lifts the bottom, never pushes the two together.
constexpr vec2 kTop{0.5f, 1}, kTopRight{1, 1}, kBottom{0.5f, 0};
constexpr int kCells = 7;
// Right of the settings corner's column (its buttons are TouchTarget wide, SideMargin in),
// which unfolds down the left edge over whatever is there.
constexpr float kClearOfCorner = m::SideMargin + m::TouchTarget + 24;

void BuildBoosters(SceneObject& parent, HabScript& hab) {
  constexpr std::array<const char*, 3> titles{"MONEY", "DAMAGE", "ARMOUR"};
  for (int i = 0; i < 3; ++i) {
    const float x = static_cast<float>(i - 1) * 340;
    SceneObject& b = Box(parent, "Booster" + std::to_string(i), kCentre, {x, 0}, {310, 260}, "button", palette::ButtonBack);
    b.GetComponent<engine::Image>()->raycastTarget = true;
    CarButton& button = b.AddComponent<CarButton>();
    button.booster = static_cast<Boosters>(i);
    auto& press = b.AddComponent<engine::Button>();
    press.onClick.AddPersistent(Call(hab, &HabScript::PlayUpgradeClick));
    press.onClick.AddPersistent(Call(button, &CarButton::Upgrade));
    button.btnLight = Box(b, "Glow", kCentre, {0, 0}, {310, 260}, "glow", {1, 1, 1, 0}).GetComponent<engine::Image>();
    Label(b, "Title", {0.5f, 1}, {0, -36}, {300, 60}, titles[static_cast<size_t>(i)], m::SmallSize, palette::Text);
    button.worldUpdateText = &Label(b, "Bonus", kCentre, {0, 6}, {300, 60}, "+0% ", m::BodySize, palette::GoodOnButton);
    button.updateCostText = &Label(b, "Cost", {0.5f, 0}, {0, 40}, {300, 60}, "200", m::BodySize, palette::Accent);
    // Below the button, clear of the energy label under it.
    SceneObject& ad = TextButton(b, "AdButton", {0.5f, 0}, {0, -96}, {300, m::TouchTarget}, "FREE (AD)", m::SmallSize, palette::Good,
                                 Call(button, &CarButton::ShowAds));
    ad.SetActive(false);
    button.AdButton = ad;
    SceneObject& world = Box(parent, "WorldLight" + std::to_string(i), kCentre, {x, 170}, {310, 40}, "glow", {1, 1, 1, 0});
    button.worldLight = world.GetComponent<engine::Image>();
  }
}

// One row below the money counter, which they hid, right of the settings corner: the stage bar,
// then the prison's label. Below them the hub's camera shows the town growing.
constexpr float kRowTop = 280, kRowHeight = m::TouchTarget;
constexpr float kRowWidth = m::ReferenceWidth - kClearOfCorner - m::SideMargin;
constexpr float kRowX = (kClearOfCorner - m::SideMargin) / 2;  // of its centre
constexpr float kPrisonWidth = 288;
constexpr float kStageBarWidth = kRowWidth - kPrisonWidth - 24;
constexpr float kStageBarX = kRowX - kRowWidth / 2 + kStageBarWidth / 2;

void BuildStageBar(SceneObject& canvas, RobHub& rob) {
  SceneObject& bar = Box(canvas, "StageBar", kTop, {kStageBarX, -kRowTop - kRowHeight / 2}, {kStageBarWidth, kRowHeight},
                         "panel", palette::Panel);
  rob.curLvl = &Label(bar, "CurLvl", {0, 0.5f}, {38, 0}, {64, 100}, "1", m::BodySize, palette::Text);
  rob.nextLvl = &Label(bar, "NextLvl", {1, 0.5f}, {-38, 0}, {64, 100}, "2", m::BodySize, palette::Text);
  for (int i = 0; i < kCells; ++i) {
    const float x = -159 + static_cast<float>(i) * 53;
    SceneObject& cell = Box(bar, "Cell" + std::to_string(i), kCentre, {x, 0}, {45, 64}, "cell", palette::Inactive);
    SceneObject& fill = Box(cell, "Fill", kCentre, {0, 0}, {37, 56}, "cell_fill", palette::Good);
    rob.gridCells.emplace_back(cell);
    rob.gridCellsFill.emplace_back(fill);
  }
  rob.barPanel = bar;
}

// Over the whole row, the prison's label too: built after it, so drawn on top.
void BuildNewStagePanel(SceneObject& canvas, RobHub& rob) {
  SceneObject& panel = Box(canvas, "NewStagePanel", kTop, {kRowX, -kRowTop - 170}, {kRowWidth, 340}, "panel", palette::Panel);
  Label(panel, "Title", {0.5f, 1}, {0, -60}, {kRowWidth - 40, 100}, "NEW STAGE", m::TitleSize, palette::Text);
  rob.newNextLevel = &Label(panel, "Stage", kCentre, {0, -5}, {400, 110}, "2", 100, palette::Accent);
  rob.plusEnergy = &Label(panel, "PlusEnergy", {0.5f, 0}, {0, 55}, {600, 80}, "+50", m::BodySize, palette::Good);
  panel.SetActive(false);
  rob.newLevelPanel = panel;
}

// At the row's right end, under the money counter its coin flies to; the coin, its start and
// its end share the top right anchor, as the coin's flight needs.
SceneObject& BuildPayLabel(SceneObject& canvas) {
  constexpr vec2 at{-m::SideMargin - kPrisonWidth / 2, -kRowTop - kRowHeight / 2};
  SceneObject& label = Box(canvas, "PayMoney", kTopRight, at, {kPrisonWidth, kRowHeight}, "button", palette::Panel);
  label.GetComponent<engine::Image>()->raycastTarget = true;
  PayMoneyText& pay = label.AddComponent<PayMoneyText>();
  Label(label, "Title", {0.5f, 1}, {0, -34}, {kPrisonWidth, 44}, "PRISON", m::SmallSize, palette::Text);
  pay.money = &Label(label, "Value", {0.5f, 0}, {0, 44}, {kPrisonWidth, 60}, "0", m::BodySize, palette::Good);
  pay.startPos = Box(canvas, "CoinStart", kTopRight, at, {10, 10}, "", {0, 0, 0, 0});
  // The counter's coin (the counter lies 192 in from the right edge, 300 wide, its coin 40 in).
  pay.endPos = Box(canvas, "CoinEnd", kTopRight, {-192 - 300 + 40, -m::TopMargin - 110}, {10, 10}, "", {0, 0, 0, 0});
  SceneObject& coin = Box(canvas, "Coin", kTopRight, at, {80, 80}, "coin", palette::Good);
  coin.SetActive(false);
  pay.spriteMoney = coin.GetComponent<engine::Image>();
  return label;
}

ItemGrid& BuildGrid(SceneObject& parent, int grid, const std::vector<Item>& items) {
  SceneObject& g = Box(parent, "Grid" + std::to_string(grid), kCentre, {0, -30}, {920, 420}, "", {0, 0, 0, 0});
  ItemGrid& itemGrid = g.AddComponent<ItemGrid>();
  itemGrid.ActionID = grid;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string name(Name(items[i]));
    const float x = -345 + static_cast<float>(i) * 230;
    SceneObject& b = Box(g, "Item_" + name, kCentre, {x, 0}, {210, 300}, "item_slot_locked", palette::ButtonBack);
    b.GetComponent<engine::Image>()->raycastTarget = true;
    ItemButton& button = b.AddComponent<ItemButton>();
    button.item = items[i];
    button.actionValueID = static_cast<int>(i);
    button.itemGrid = itemGrid;
    button.sprites = {"item_slot_locked", "item_slot", "item_slot_chosen"};
    b.AddComponent<engine::Button>().onClick.AddPersistent(Call(button, &ItemButton::OnClick));
    button.openImage = Box(b, "Picture", kCentre, {0, 30}, {170, 170}, ItemIconSprite(items[i]), engine::Color::White()).GetComponent<engine::Image>();
    button.lockedImage = Box(b, "Lock", kCentre, {0, 30}, {110, 110}, "lock", palette::Text).GetComponent<engine::Image>();
    button.costText = &Label(b, "Cost", {0.5f, 0}, {0, 40}, {200, 56}, "", m::SmallSize, palette::Accent);
    SceneObject& open = TextButton(b, "OpenButton", {0.5f, 0}, {0, -60}, {210, m::TouchTarget}, "OPEN", m::SmallSize, palette::Good,
                                   Call(button, &ItemButton::Open));
    open.SetActive(false);
    button.OpenButton = open;
  }
  return itemGrid;
}

void BuildGrids(SceneObject& panel) {
  // The tabs along the top, the chosen tab's grid of items below them.
  SceneObject& tabs = Box(panel, "Grids", {0.5f, 1}, {0, -320}, {940, 640}, "", {0, 0, 0, 0});
  GridButtons& gridButtons = tabs.AddComponent<GridButtons>();
  constexpr std::array<const char*, 3> names{"POLICE", "SHOOTING", "ROADBLOCKS"};
  const std::array<std::vector<Item>, 3> items{
      std::vector<Item>{Item::Cop_1, Item::Cop_2, Item::Cop_3, Item::Cop_4},
      std::vector<Item>{Item::Shoot_1, Item::Shoot_2, Item::Shoot_3},
      std::vector<Item>{Item::Block_1, Item::Block_2, Item::Block_3}};
  engine::Ref<GridButtons> target(gridButtons);
  for (int i = 0; i < 3; ++i) {
    const float x = static_cast<float>(i - 1) * 310;
    SceneObject& tab = TextButton(tabs, "Tab" + std::to_string(i), {0.5f, 1}, {x, -96}, {300, m::TouchTarget}, names[static_cast<size_t>(i)],
                                  m::SmallSize, palette::ButtonBack, [target, i] {
                                    if (target) target->ShowGrid(i);
                                  });
    // The chosen tab: accent, over the tab's own white label, with a dark one of its own
    // (white on the accent would read at barely 2 : 1).
    SceneObject& back = Box(tab, "Back", kCentre, {0, 0}, {300, m::TouchTarget}, "tab_back", palette::Accent);
    Label(back, "Text", kCentre, {0, 0}, {300, m::TouchTarget}, names[static_cast<size_t>(i)], m::SmallSize, palette::IconBacking);
    gridButtons.backs.emplace_back(back.GetComponent<engine::Image>());
    SceneObject& marker = Box(tab, "NewMarker", {1, 1}, {-20, -20}, {44, 44}, "new_marker", palette::Warning);
    gridButtons.NewItemCheck.emplace_back(&marker.AddComponent<engine::Animator>());
    gridButtons.grids.emplace_back(BuildGrid(tabs, i, items[static_cast<size_t>(i)]));
  }
}

}  // namespace

void BuildHubUi(engine::Scene& scene, HubGame& hub, HabScript& hab, SceneObject& camera) {
  // The start screen.
  SceneObject& hubObject = CanvasObject(scene, "HubCanvas", sorting::Hub);
  HubCanvas& hubCanvas = hubObject.AddComponent<HubCanvas>();
  engine::RectTransform& splashRect = engine::Widget(hubObject, "Splash", {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
  AddImage(splashRect.object(), "splash", {0.12f, 0.14f, 0.19f, 0}).raycastTarget = false;
  SceneObject& splash = splashRect.object();
  splash.SetActive(false);
  hubCanvas.bg = splash.GetComponent<engine::Image>();
  SceneObject& canvas = SafeRoot(hubObject);

  RobHub& rob = *hub.RobHub;
  BuildStageBar(canvas, rob);
  SceneObject& boosters = Box(canvas, "Boosters", kBottom, {0, 758}, {1020, 260}, "", {0, 0, 0, 0});
  BuildBoosters(boosters, hab);
  SceneObject& pay = BuildPayLabel(canvas);
  BuildNewStagePanel(canvas, rob);
  SceneObject& need = Box(canvas, "NeedMoney", kBottom, {0, 840}, {720, 110}, "panel", palette::Panel);
  need.AddComponent<NeedMoneyNotice>();
  Label(need, "Text", kCentre, {0, 0}, {700, 100}, "NOT ENOUGH MONEY", m::BodySize, palette::Warning);
  hub.NeedMoney = need;

  // The energy a chase starts with: shown with the start button, and from the second level on.
  SceneObject& energy = Box(canvas, "MaxEnergy", kBottom, {0, 390}, {420, 90}, "", {0, 0, 0, 0});
  SceneObject& badge = Box(energy, "HubEnergy", kCentre, {0, 0}, {420, 90}, "panel", palette::Panel);
  Box(badge, "Icon", {0, 0.5f}, {50, 0}, {60, 60}, "energy", palette::Accent);
  HubBar& bar = badge.AddComponent<HubBar>();
  bar.energyText = &Label(badge, "Value", kCentre, {30, 0}, {300, 80}, "300", m::BodySize, palette::Text);
  badge.SetActive(false);
  hubObject.AddComponent<EneregyButton>().button = badge;
  hub.EnergyBar = bar;

  SceneObject& start = TextButton(canvas, "StartButton", kBottom, {0, 230}, {560, 170}, "START", 72, palette::Accent, {});
  StartGame& startGame = start.AddComponent<StartGame>();
  start.GetComponent<engine::Button>()->onClick.AddPersistent(Call(hab, &HabScript::PlayButtonClick));
  start.GetComponent<engine::Button>()->onClick.AddPersistent(Call(startGame, &StartGame::StartGameButton));
  startGame.energy = energy;
  SceneObject& hand = Box(canvas, "Hand", kBottom, {230, 290}, {110, 110}, "hand", engine::Color::White());
  hand.AddComponent<HandHub>();
  startGame.hideObjects = {boosters, rob.barPanel, pay, hand};
  hubCanvas.startButton = start;

  // The preview and the set-up panel, over the splash: one block of 700 + 30 + 900 centred in
  // the safe area, which leaves room for a banner on a 16:9 screen.
  SceneObject& setUp = SafeRoot(CanvasObject(scene, "SetUpCanvas", sorting::SetUp));
  SceneObject& preview = Box(setUp, "Preview", kCentre, {0, 465}, {960, 700}, "panel", palette::Panel);
  // The level's town on a backdrop of sky and street as wide as the panel, its robber in front.
  // The town's square leaves its sky empty, so it sits on the backdrop without a seam.
  constexpr float kPicture = 440, kPictureY = 110, kStreet = kPicture * PreviewGround;
  Box(preview, "Sky", kCentre, {0, kPictureY}, {920, kPicture}, "white", palette::SkyTop);
  Box(preview, "Street", kCentre, {0, kPictureY - (kPicture - kStreet) / 2}, {920, kStreet}, "white", palette::Asphalt);
  Box(preview, "Pavement", kCentre, {0, kPictureY - kPicture / 2 + kStreet - 6}, {920, 12}, "white", palette::Sidewalk);
  SceneObject& previewBg = Box(preview, "Bg", kCentre, {-170, kPictureY}, {kPicture, kPicture}, "", engine::Color::White());
  constexpr float kRobber = 320;
  SceneObject& enemy = Box(preview, "Enemy", kCentre, {250, kPictureY - (kPicture - kRobber) / 2}, {kRobber, kRobber}, "",
                           engine::Color::White());
  EnemyInfo& info = preview.AddComponent<EnemyInfo>();
  info.data = LevelValues();
  info.text = &Label(preview, "Name", {0.5f, 0}, {0, 195}, {900, 80}, "THE ROBBER", m::BodySize, palette::Text);
  // The name, the stars and the reward on rows of their own; the stars shown stay centred.
  engine::RectTransform& stars = engine::Widget(preview, "Stars", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 115}, {400, 64});
  stars.object().AddComponent<engine::RowLayout>().spacing = 80;
  for (int i = 0; i < 5; ++i) {
    SceneObject& star = Box(stars.object(), "Star" + std::to_string(i), kCentre, {0, 0}, {64, 64}, "star", palette::BandYellow);
    star.SetActive(false);
    info.starsObject.emplace_back(star);
  }
  Label(preview, "RewardTitle", {0.5f, 0}, {-120, 45}, {300, 60}, "REWARD", m::SmallSize, palette::Text);
  info.rewardMoney = &Label(preview, "Reward", {0.5f, 0}, {120, 45}, {300, 60}, "0", m::BodySize, palette::Good);
  preview.SetActive(false);

  SceneObject& panel = Box(setUp, "SetWeapon", kCentre, {0, -365}, {980, 900}, "panel", palette::Panel);
  SetWeapon& setWeapon = panel.AddComponent<SetWeapon>();
  BuildGrids(panel);
  engine::Ref<HabScript> habRef(hab);
  TextButton(panel, "PlayButton", {0.5f, 0}, {140, 115}, {520, 170}, "PLAY", 72, palette::Good, [habRef] {
    if (!habRef) return;
    habRef->PlayButtonClick();
    habRef->NextLevel();
  });
  // The way back: close the set-up panel and fly home to the start screen.
  CameraMover& mover = *camera.GetComponent<CameraMover>();
  engine::Ref<StartGame> startRef(startGame);
  engine::Ref<CameraMover> moverRef(mover);
  engine::Ref<SceneObject> canvasRef(hubObject), previewRef(preview), splashRef(splash);
  std::vector<engine::Ref<SceneObject>> shown = startGame.hideObjects;
  TextButton(panel, "BackButton", {0.5f, 0}, {-300, 115}, {300, 150}, "BACK", m::BodySize, palette::Inactive,
             [startRef, moverRef, canvasRef, previewRef, splashRef, shown] {
               if (startRef) startRef->RunGame();
               if (previewRef) previewRef->SetActive(false);
               if (splashRef) {
                 splashRef->GetComponent<engine::Image>()->color.a = 0;
                 splashRef->SetActive(false);
               }
               if (canvasRef) canvasRef->SetActive(true);
               for (const auto& o : shown)
                 if (o) o->SetActive(true);
               if (startRef) startRef->object().SetActive(false);  // shown again when the camera is home
               if (moverRef) moverRef->SetDefaultPosition();
             });
  panel.SetActive(false);
  startGame.setWeapon = setWeapon;

  mover.Image = preview;
  mover.bg = previewBg.GetComponent<engine::Image>();
  mover.enemy = enemy.GetComponent<engine::Image>();
  SetBG& setBg = preview.AddComponent<SetBG>();
  setBg.data = LevelValues();

  hub.HubCanvas = hubCanvas;
  hub.SetWeapon = setWeapon;
  hub.SetBG = setBg;
  hub.CameraMover = mover;
  hub.ShowTransform = Box(canvas, "ShowTransform", kCentre, {0, 200}, {10, 10}, "", {0, 0, 0, 0});
}

}  // namespace pursuit::content
