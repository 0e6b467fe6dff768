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
constexpr int kCells = 7;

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
    button.worldUpdateText = &Label(b, "Bonus", kCentre, {0, 6}, {300, 60}, "+0% ", m::BodySize, palette::Good);
    button.updateCostText = &Label(b, "Cost", {0.5f, 0}, {0, 40}, {300, 60}, "200", m::BodySize, palette::Accent);
    // Below the button, clear of the energy label under it.
    SceneObject& ad = TextButton(b, "AdButton", {0.5f, 0}, {0, -87}, {300, 126}, "FREE (AD)", m::SmallSize, palette::Good,
                                 Call(button, &CarButton::ShowAds));
    ad.SetActive(false);
    button.AdButton = ad;
    SceneObject& world = Box(parent, "WorldLight" + std::to_string(i), kCentre, {x, 170}, {310, 40}, "glow", {1, 1, 1, 0});
    button.worldLight = world.GetComponent<engine::Image>();
  }
}

void BuildStageBar(SceneObject& canvas, RobHub& rob) {
  // Below the money counter at the top right, which it hid.
  SceneObject& bar = Box(canvas, "StageBar", kCentre, {0, 610}, {900, 130}, "panel", palette::Panel);
  rob.curLvl = &Label(bar, "CurLvl", {0, 0.5f}, {70, 0}, {110, 100}, "1", m::BodySize, palette::Text);
  rob.nextLvl = &Label(bar, "NextLvl", {1, 0.5f}, {-70, 0}, {110, 100}, "2", m::BodySize, palette::Text);
  for (int i = 0; i < kCells; ++i) {
    const float x = -300 + static_cast<float>(i) * 100;
    SceneObject& cell = Box(bar, "Cell" + std::to_string(i), kCentre, {x, 0}, {84, 64}, "cell", palette::Inactive);
    SceneObject& fill = Box(cell, "Fill", kCentre, {0, 0}, {76, 56}, "cell_fill", palette::Good);
    rob.gridCells.emplace_back(cell);
    rob.gridCellsFill.emplace_back(fill);
  }
  rob.barPanel = bar;
  SceneObject& panel = Box(canvas, "NewStagePanel", kCentre, {0, 560}, {900, 380}, "panel", palette::Panel);
  Label(panel, "Title", {0.5f, 1}, {0, -70}, {860, 100}, "NEW STAGE", m::TitleSize, palette::Text);
  rob.newNextLevel = &Label(panel, "Stage", kCentre, {0, -10}, {400, 110}, "2", 100, palette::Accent);
  rob.plusEnergy = &Label(panel, "PlusEnergy", {0.5f, 0}, {0, 70}, {600, 80}, "+50", m::BodySize, palette::Good);
  panel.SetActive(false);
  rob.newLevelPanel = panel;
}

SceneObject& BuildPayLabel(SceneObject& canvas) {
  SceneObject& label = Box(canvas, "PayMoney", kCentre, {-330, 450}, {300, 110}, "button", palette::Panel);
  label.GetComponent<engine::Image>()->raycastTarget = true;
  PayMoneyText& pay = label.AddComponent<PayMoneyText>();
  Label(label, "Title", {0.5f, 1}, {0, -24}, {300, 44}, "PRISON", m::SmallSize, palette::Text);
  pay.money = &Label(label, "Value", {0.5f, 0}, {0, 36}, {300, 60}, "0", m::BodySize, palette::Good);
  pay.startPos = Box(canvas, "CoinStart", kCentre, {-330, 450}, {10, 10}, "", {0, 0, 0, 0});
  pay.endPos = Box(canvas, "CoinEnd", kCentre, {350, 770}, {10, 10}, "", {0, 0, 0, 0});
  SceneObject& coin = Box(canvas, "Coin", kCentre, {-330, 450}, {80, 80}, "coin", palette::Good);
  coin.SetActive(false);
  pay.spriteMoney = coin.GetComponent<engine::Image>();
  return label;
}

ItemGrid& BuildGrid(SceneObject& parent, int grid, const std::vector<Item>& items) {
  SceneObject& g = Box(parent, "Grid" + std::to_string(grid), kCentre, {0, 40}, {920, 420}, "", {0, 0, 0, 0});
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
    SceneObject& open = TextButton(b, "OpenButton", {0.5f, 0}, {0, -60}, {210, 126}, "OPEN", m::SmallSize, palette::Good,
                                   Call(button, &ItemButton::Open));
    open.SetActive(false);
    button.OpenButton = open;
  }
  return itemGrid;
}

void BuildGrids(SceneObject& panel) {
  SceneObject& tabs = Box(panel, "Grids", kCentre, {0, 60}, {940, 620}, "", {0, 0, 0, 0});
  GridButtons& gridButtons = tabs.AddComponent<GridButtons>();
  constexpr std::array<const char*, 3> names{"POLICE", "SHOOTING", "ROADBLOCKS"};
  const std::array<std::vector<Item>, 3> items{
      std::vector<Item>{Item::Cop_1, Item::Cop_2, Item::Cop_3, Item::Cop_4},
      std::vector<Item>{Item::Shoot_1, Item::Shoot_2, Item::Shoot_3},
      std::vector<Item>{Item::Block_1, Item::Block_2, Item::Block_3}};
  engine::Ref<GridButtons> target(gridButtons);
  for (int i = 0; i < 3; ++i) {
    const float x = static_cast<float>(i - 1) * 310;
    SceneObject& tab = TextButton(tabs, "Tab" + std::to_string(i), {0.5f, 1}, {x, -70}, {300, 130}, names[static_cast<size_t>(i)],
                                  m::SmallSize, palette::ButtonBack, [target, i] {
                                    if (target) target->ShowGrid(i);
                                  });
    // The chosen tab: accent, over the tab's own white label, with a dark one of its own
    // (white on the accent would read at barely 2 : 1).
    SceneObject& back = Box(tab, "Back", kCentre, {0, 0}, {300, 130}, "tab_back", palette::Accent);
    Label(back, "Text", kCentre, {0, 0}, {300, 130}, names[static_cast<size_t>(i)], m::SmallSize, palette::IconBacking);
    gridButtons.backs.emplace_back(back.GetComponent<engine::Image>());
    SceneObject& marker = Box(tab, "NewMarker", {1, 1}, {-20, -20}, {44, 44}, "new_marker", palette::Warning);
    gridButtons.NewItemCheck.emplace_back(&marker.AddComponent<engine::Animator>());
    gridButtons.grids.emplace_back(BuildGrid(tabs, i, items[static_cast<size_t>(i)]));
  }
}

}  // namespace

void BuildHubUi(engine::Scene& scene, HubGame& hub, HabScript& hab, SceneObject& camera) {
  // The start screen.
  SceneObject& canvas = CanvasObject(scene, "HubCanvas", 10);
  HubCanvas& hubCanvas = canvas.AddComponent<HubCanvas>();
  SceneObject& splash = Box(canvas, "Splash", kCentre, {0, 0}, {1080, 1920}, "splash", {0.12f, 0.14f, 0.19f, 0});
  splash.SetActive(false);
  hubCanvas.bg = splash.GetComponent<engine::Image>();

  RobHub& rob = *hub.RobHub;
  BuildStageBar(canvas, rob);
  SceneObject& boosters = Box(canvas, "Boosters", kCentre, {0, -220}, {1020, 260}, "", {0, 0, 0, 0});
  BuildBoosters(boosters, hab);
  SceneObject& pay = BuildPayLabel(canvas);
  SceneObject& need = Box(canvas, "NeedMoney", kCentre, {0, -120}, {720, 110}, "panel", palette::Panel);
  need.AddComponent<NeedMoneyNotice>();
  Label(need, "Text", kCentre, {0, 0}, {700, 100}, "NOT ENOUGH MONEY", m::BodySize, palette::Warning);
  hub.NeedMoney = need;

  // The energy a chase starts with: shown with the start button, and from the second level on.
  SceneObject& energy = Box(canvas, "MaxEnergy", kCentre, {0, -570}, {420, 90}, "", {0, 0, 0, 0});
  SceneObject& badge = Box(energy, "HubEnergy", kCentre, {0, 0}, {420, 90}, "panel", palette::Panel);
  Box(badge, "Icon", {0, 0.5f}, {50, 0}, {60, 60}, "energy", palette::Accent);
  HubBar& bar = badge.AddComponent<HubBar>();
  bar.energyText = &Label(badge, "Value", kCentre, {30, 0}, {300, 80}, "300", m::BodySize, palette::Text);
  badge.SetActive(false);
  canvas.AddComponent<EneregyButton>().button = badge;
  hub.EnergyBar = bar;

  // Clear of the advertisement banner along the bottom edge.
  SceneObject& start = TextButton(canvas, "StartButton", kCentre, {0, -730}, {560, 170}, "START", 72, palette::Accent, {});
  StartGame& startGame = start.AddComponent<StartGame>();
  start.GetComponent<engine::Button>()->onClick.AddPersistent(Call(hab, &HabScript::PlayButtonClick));
  start.GetComponent<engine::Button>()->onClick.AddPersistent(Call(startGame, &StartGame::StartGameButton));
  startGame.energy = energy;
  SceneObject& hand = Box(canvas, "Hand", kCentre, {230, -670}, {110, 110}, "hand", engine::Color::White());
  hand.AddComponent<HandHub>();
  startGame.hideObjects = {boosters, rob.barPanel, pay, hand};
  hubCanvas.startButton = start;

  // The preview and the set-up panel, over the splash.
  SceneObject& setUp = CanvasObject(scene, "SetUpCanvas", 12);
  SceneObject& preview = Box(setUp, "Preview", kCentre, {0, 470}, {960, 760}, "panel", palette::Panel);
  // The level's town on a backdrop of sky and street as wide as the panel, its robber in front.
  // The town's square leaves its sky empty, so it sits on the backdrop without a seam.
  constexpr float kPicture = 520, kPictureY = 80, kStreet = kPicture * PreviewGround;
  Box(preview, "Sky", kCentre, {0, kPictureY}, {920, kPicture}, "white", palette::SkyTop);
  Box(preview, "Street", kCentre, {0, kPictureY - (kPicture - kStreet) / 2}, {920, kStreet}, "white", palette::Asphalt);
  Box(preview, "Pavement", kCentre, {0, kPictureY - kPicture / 2 + kStreet - 6}, {920, 12}, "white", palette::Sidewalk);
  SceneObject& previewBg = Box(preview, "Bg", kCentre, {-170, kPictureY}, {kPicture, kPicture}, "", engine::Color::White());
  constexpr float kRobber = 360;
  SceneObject& enemy = Box(preview, "Enemy", kCentre, {250, kPictureY - (kPicture - kRobber) / 2}, {kRobber, kRobber}, "",
                           engine::Color::White());
  EnemyInfo& info = preview.AddComponent<EnemyInfo>();
  info.data = LevelValues();
  info.text = &Label(preview, "Name", {0.5f, 0}, {0, 150}, {900, 80}, "THE ROBBER", m::BodySize, palette::Text);
  for (int i = 0; i < 5; ++i) {
    SceneObject& star = Box(preview, "Star" + std::to_string(i), {0.5f, 0}, {-160.0f + 80.0f * static_cast<float>(i), 80},
                            {64, 64}, "star", palette::BandYellow);
    star.SetActive(false);
    info.starsObject.emplace_back(star);
  }
  Label(preview, "RewardTitle", {0.5f, 0}, {-120, 30}, {300, 60}, "REWARD", m::SmallSize, palette::Text);
  info.rewardMoney = &Label(preview, "Reward", {0.5f, 0}, {120, 30}, {300, 60}, "0", m::BodySize, palette::Good);
  preview.SetActive(false);

  SceneObject& panel = Box(setUp, "SetWeapon", kCentre, {0, -420}, {980, 960}, "panel", palette::Panel);
  SetWeapon& setWeapon = panel.AddComponent<SetWeapon>();
  BuildGrids(panel);
  engine::Ref<HabScript> habRef(hab);
  TextButton(panel, "PlayButton", {0.5f, 0}, {140, 120}, {520, 170}, "PLAY", 72, palette::Good, [habRef] {
    if (!habRef) return;
    habRef->PlayButtonClick();
    habRef->NextLevel();
  });
  // The way back: close the set-up panel and fly home to the start screen.
  CameraMover& mover = *camera.GetComponent<CameraMover>();
  engine::Ref<StartGame> startRef(startGame);
  engine::Ref<CameraMover> moverRef(mover);
  engine::Ref<SceneObject> canvasRef(canvas), previewRef(preview), splashRef(splash);
  std::vector<engine::Ref<SceneObject>> shown = startGame.hideObjects;
  TextButton(panel, "BackButton", {0.5f, 0}, {-300, 120}, {300, 150}, "BACK", m::BodySize, palette::Inactive,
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
