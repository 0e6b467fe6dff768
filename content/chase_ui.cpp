/*
 * Builds the chase's on-screen controls and end panels as scene objects and ties them to
 * MainScript. BuildChaseUI is the way in: it makes the catalogue of player actions from the
 * balance, then the meter, the action bar, the timer and the panels. Each builder lays out its
 * widgets, adds the game component that drives them, gives it the texts and images it needs, and
 * stores it on main. Clicks travel the other way, through callbacks that hold a Ref to the
 * component and do nothing once that Ref is empty.
 */
#include "content/chase_ui.h"

#include <functional>
#include <string>

#include "content/actions/action_templates.h"
#include "content/icons/icon_names.h"
#include "content/icons/level_previews.h"
#include "content/balance.h"
#include "content/effects.h"
#include "content/palette.h"
#include "content/scene_kit.h"
#include "content/vehicles/chase_cars.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actions/block_timer.h"
#include "game/actions/buttons.h"
#include "game/actions/player_actions_collection.h"
#include "game/core/continue_ui.h"
#include "game/core/lose_timer.h"
#include "game/core/lose_ui.h"
#include "game/core/main_script.h"
#include "game/core/win_ui.h"
#include "game/economy/energy_bar.h"
#include "game/shell/action_slot.h"

namespace pursuit::content {
namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Widget;
using glm::vec2;
namespace m = metrics;

// With equal anchors, size is the label's own size; with stretched anchors it is added to the
// parent's, so a width of -40 leaves 20 free on either side. Raycasts are off so that a press on
// the text reaches the button under it.
engine::Text& Label(SceneObject& parent, const std::string& name, vec2 anchorMin, vec2 anchorMax, vec2 position,
                    vec2 size, const std::string& text, float fontSize, engine::Color color) {
  RectTransform& r = Widget(parent, name, anchorMin, anchorMax, {0.5f, 0.5f}, position, size);
  engine::Text& t = AddText(r.object(), text, fontSize, color);
  t.alignment = engine::TextAlignment::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

// A button with a centred label; the click runs action.
SceneObject& TextButton(SceneObject& parent, const std::string& name, vec2 position, vec2 size, const std::string& text,
                        float fontSize, engine::Color back, std::function<void()> action) {
  RectTransform& r = Widget(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  AddImage(r.object(), "button", back);
  r.object().AddComponent<engine::Button>().onClick.AddPersistent(std::move(action));
  // Stretched over the whole button. The name "Text" is relied on: BuildWinPanel looks this child
  // up by it.
  Label(r.object(), "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}, text, fontSize, palette::LabelOn(back));
  return r.object();
}

// The shared frame of the end panels, centred 80 above the middle of the canvas. It is returned
// active, so each caller hides it when its contents are done.
SceneObject& Panel(SceneObject& canvas, const std::string& name, float height) {
  RectTransform& r = Widget(canvas, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {m::PanelWidth, height});
  AddImage(r.object(), "panel", palette::Panel);
  return r.object();
}

// Wraps a method without arguments as a click action. It captures a Ref instead of a plain
// reference, so a click that comes after the target is gone does nothing.
template <class T>
std::function<void()> Call(T& target, void (T::*method)()) {
  engine::Ref<T> ref(target);
  return [ref, method] {
    if (ref) (ref.Get()->*method)();
  };
}

void BuildActionBar(SceneObject& canvas, MainScript& main) {
  // Four buttons and the three gaps between them. The numbers must agree with ActionSlot::Count,
  // or the row built below is no longer centred in the bar.
  const float width = 4 * m::ActionButton + 3 * m::ActionGap;
  RectTransform& bar = Widget(canvas, "ActionBar", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, m::BottomMargin},
                              {width, m::ActionButton});
  Buttons& buttons = bar.object().AddComponent<Buttons>();
  buttons.puffEffect = &PuffTemplate();
  // Called cars land clear of the robber and of each other: rows 7.5 and 12.5 m behind it
  // (its tail is 2.2 m behind its centre), lanes 5 m apart, and no car within a tank's half
  // length of the spot.
  buttons.distStep = 5;
  buttons.spawnCheckRadius = 3.6f;
  // main serves the buttons in four roles, and gets the component back at the end of this
  // function.
  buttons.actionBar = main;
  buttons.energy = main;
  buttons.tutorial = main;
  buttons.supportUnits = main;
  engine::Ref<Buttons> target(buttons);
  for (int i = 0; i < ActionSlot::Count; ++i) {
    // Centres counted from the bar's middle: for the four slots they come to -1.5, -0.5, 0.5 and
    // 1.5 times (button + gap), so the outer edges meet the bar's ends.
    float x = -width / 2 + m::ActionButton / 2 + static_cast<float>(i) * (m::ActionButton + m::ActionGap);
    RectTransform& b = Widget(bar.object(), "Button" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {x, 0}, {m::ActionButton, m::ActionButton});
    // The arrays on main share the slot index i: the button's back here, then its icon, price and
    // lock as first, second and third child.
    main.Btns[i] = &AddImage(b.object(), "action_button", palette::ButtonBack);
    // The index is captured by value, since the loop variable is gone by the time of a click.
    b.object().AddComponent<engine::Button>().onClick.AddPersistent([target, i] {
      if (target) target->ButtonClick(i);
    });
    // Icon in the upper two thirds, the price below it, the lock over the icon.
    RectTransform& icon = Widget(b.object(), "Icon", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -14}, {140, 140});
    main.btnsFirstChild[i] = &AddImage(icon.object(), "", engine::Color::White());
    main.btnsFirstChild[i]->raycastTarget = false;
    main.btnsSecondChild[i] = &Label(b.object(), "Price", {0, 0}, {1, 0}, {0, 34}, {0, 56}, "", m::SmallSize, palette::Accent);
    // The tank costs no energy but an advertisement: its price slot says so.
    if (i == ActionSlot::Tank) Label(b.object(), "AdPrice", {0, 0}, {1, 0}, {0, 34}, {0, 56}, "AD", m::SmallSize, palette::Accent);
    // Centred on the icon: the icon starts 14 below the button's top and is 140 high, so its
    // middle is at 14 + 70 = 84.
    engine::Text& lock = Label(b.object(), "Lock", {0, 1}, {1, 1}, {0, -84}, {0, 60}, "LOCKED", m::SmallSize, palette::Text);
    // Only the lock's own object is hidden; the pointer kept on main stays usable for showing it.
    lock.object().SetActive(false);
    main.btnsThirdChild[i] = &lock;
  }
  // The police counter: a badge at the top right of the first button.
  RectTransform& badge = Widget(bar.object(), "CopCounter", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                {-width / 2 + m::ActionButton - 10, -4}, {110, 56});
  // The badge's centre is 10 inside the first button's right edge, so its 110 width covers 65 of
  // the button and sticks out by 45. Without raycasts the covered part still presses the button.
  AddImage(badge.object(), "badge", palette::Panel).raycastTarget = false;
  engine::Text& count = OverTheView(
      Label(badge.object(), "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}, "0/4", m::SmallSize, palette::Text));
  buttons.copCountsText = {&count};
  main.Buttons = buttons;
}

void BuildEnergyMeter(SceneObject& canvas, MainScript& main) {
  // The meter and the bar both rise from the bottom edge, so this leaves 24 between the buttons'
  // tops and the meter.
  const float y = m::BottomMargin + m::ActionButton + 24;
  // The reference width within the margins, centred over the bar: on a landscape window too.
  RectTransform& meter = Widget(canvas, "EnergyBar", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, y},
                                {m::ReferenceWidth - 2 * m::SideMargin, m::MeterHeight});
  AddImage(meter.object(), "meter_back", palette::Panel).raycastTarget = false;
  // Stretched over the meter and 8 smaller each way, which leaves a rim of 4 of the back on all
  // sides.
  RectTransform& fill = Widget(meter.object(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
  engine::Image& fillImage = AddImage(fill.object(), "meter_fill", palette::Accent);
  // A filled image can be drawn in part, so the level can change while the rectangle keeps its
  // size.
  fillImage.type = engine::Image::Type::Filled;
  fillImage.raycastTarget = false;
  // The first label among the meter's children is its number.
  OverTheView(Label(meter.object(), "Value", {0, 0}, {1, 1}, {0, 0}, {0, 0}, "300", m::BodySize, palette::Text));
  EnergyBar& bar = meter.object().AddComponent<EnergyBar>();
  bar.fill = fillImage;
  bar.energyPort = main;
  bar.actionBar = main;
  main.EnergyBar = bar;
}

void BuildLoseTimer(SceneObject& canvas, MainScript& main) {
  RectTransform& r = Widget(canvas, "LoseTimer", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -m::TimerTop}, {420, 130});
  engine::Text& t = OverTheView(AddText(r.object(), "00.00", 110, palette::Warning));
  t.alignment = engine::TextAlignment::MiddleCenter;
  t.raycastTarget = false;
  LoseTimer& timer = r.object().AddComponent<LoseTimer>();
  // The time comes from the balance, which gives 12 when the file sets none; the "00.00" above is
  // just the text it is built with.
  timer.timer = GameBalance().loseTimer;
  r.object().SetActive(false);
  main.LoseTimer = timer;
}

void BuildWinPanel(SceneObject& canvas, MainScript& main) {
  SceneObject& p = Panel(canvas, "WinUI", 980);
  // The component comes before the buttons because their click actions need a Ref to it.
  WinUI& win = p.AddComponent<WinUI>();
  // The level's robber (each level sets its own) on the sky and street of the level preview
  // that showed it; the plain portrait brings its own backdrop.
  constexpr float kPortrait = 260, kStreet = kPortrait * PreviewGround;
  // The top of the panel is stacked by distance from its upper edge: the portrait takes 40 to 300,
  // the title 310 to 410 and the coins 420 to 500. A change to one height has to move those below
  // it.
  RectTransform& sky = Widget(p, "PortraitSky", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {kPortrait, kPortrait});
  AddImage(sky.object(), "white", palette::SkyTop).raycastTarget = false;
  RectTransform& street = Widget(sky.object(), "Street", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kStreet});
  AddImage(street.object(), "white", palette::Asphalt).raycastTarget = false;
  // A strip 12 high centred 6 below the street's top, so its upper edge lines up exactly with the
  // street's.
  RectTransform& kerb = Widget(sky.object(), "Pavement", {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, kStreet - 6}, {0, 12});
  AddImage(kerb.object(), "white", palette::Sidewalk).raycastTarget = false;
  // Created after the street and pavement, and as large as the sky, so the robber is drawn over
  // all of the backdrop.
  RectTransform& portrait = Widget(sky.object(), "Portrait", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kPortrait, kPortrait});
  win.Image = &AddImage(portrait.object(), "portrait", engine::Color::White());
  win.Image->raycastTarget = false;
  win.levelComplText = &Label(p, "Title", {0, 1}, {1, 1}, {0, -360}, {-40, 100}, "LEVEL 1 COMPLETED", m::TitleSize, palette::Text);
  win.coinsText = &Label(p, "Coins", {0, 1}, {1, 1}, {0, -460}, {-40, 80}, "0 $", 64, palette::Good);
  // A holder of the button's own size. WinUI keeps this object, so the offer and its marks can be
  // switched as one.
  RectTransform& x2 = Widget(p, "X2Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {720, 150});
  SceneObject& triple = TextButton(x2.object(), "X3Button", {0, 0}, {720, 150}, "", m::BodySize, palette::Good,
                                   Call(win, &WinUI::RewardClick));
  // TextButton returns the button, not its label, so the label is fetched by name. It is built
  // empty, and WinUI gets it for the amount.
  win.X2CoinsText = triple.transform().Find("Text")->object().GetComponent<engine::Text>();
  // What the offer is, beside its amount: three times the reward, for an advertisement.
  const engine::Color onGood = palette::LabelOn(palette::Good);
  Label(triple, "Times", {0, 0.5f}, {0, 0.5f}, {110, 0}, {140, 100}, "\u00D7" "3", m::TitleSize, onGood);
  // Across the 720 wide button the "times" label covers 40 to 180, this mark 508 to 592 and "AD"
  // 595 to 695. The amount is centred at 360, so it has 180 to 508 to itself.
  RectTransform& mark = Widget(triple, "AdMark", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-170, 0}, {84, 84});
  AddImage(mark.object(), "ad_mark", onGood).raycastTarget = false;
  Label(triple, "Ad", {1, 0.5f}, {1, 0.5f}, {-75, 0}, {100, 80}, "AD", m::SmallSize, onGood);
  win.X2Panel = x2.object();
  win.noThanks = TextButton(p, "NoThanks", {0, -330}, {420, m::TouchTarget}, "NO, THANKS", m::SmallSize, palette::Inactive,
                            Call(win, &WinUI::NoThanks));
  // Lies on the same spot as the button before it and runs the same method, so the two are
  // alternatives: shown together they would overlap.
  win.nextLevel = TextButton(p, "NextLevel", {0, -330}, {560, 150}, "NEXT", m::BodySize, palette::Accent,
                             Call(win, &WinUI::NoThanks));
  p.SetActive(false);
  main.WinUI = win;
}

void BuildContinuePanel(SceneObject& canvas, MainScript& main) {
  SceneObject& p = Panel(canvas, "ContinueUI", 760);
  // Added first, since both controls below bind to its methods.
  ContinueUI& cont = p.AddComponent<ContinueUI>();
  Label(p, "Title", {0, 1}, {1, 1}, {0, -90}, {-40, 100}, "THE ROBBER GETS AWAY!", 64, palette::Text);
  cont.timerText = &Label(p, "Timer", {0, 1}, {1, 1}, {0, -230}, {-40, 130}, "05.00", 110, palette::Warning);
  TextButton(p, "Continue", {0, -40}, {720, 150}, "3 POLICE CARS FOR AN AD", m::BodySize, palette::Good,
             Call(cont, &ContinueUI::Continue));
  // The decline control is a plain label that takes the press itself, so it hides as one.
  RectTransform& decline = Widget(p, "NoThanks", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {420, m::TouchTarget});
  // The text is added directly and not through Label, which turns raycasts off: the Button on this
  // object has no other graphic to catch the press.
  cont.noThanksText = &AddText(decline.object(), "NO, THANKS", m::SmallSize, palette::Text);
  cont.noThanksText->alignment = engine::TextAlignment::MiddleCenter;
  decline.object().AddComponent<engine::Button>().onClick.AddPersistent(Call(cont, &ContinueUI::NoThanks));
  p.SetActive(false);
  main.ContinueUI = cont;
}

void BuildLosePanel(SceneObject& canvas, MainScript& main) {
  SceneObject& p = Panel(canvas, "LoseUI", 560);
  LoseUI& lose = p.AddComponent<LoseUI>();
  Label(p, "Title", {0, 1}, {1, 1}, {0, -110}, {-40, 100}, "THE ROBBER GOT AWAY", 64, palette::Text);
  // The panel's single control, and all that LoseUI is wired to here.
  TextButton(p, "ToHub", {0, -80}, {560, 150}, "BACK TO TOWN", m::BodySize, palette::Accent, Call(lose, &LoseUI::ToHub));
  p.SetActive(false);
  main.LoseUI = lose;
}

}  // namespace

// Makes one child object per balance entry, in file order, under a root that carries the
// collection component. The entry supplies the numbers; the icon and the template are chosen from
// its key. Returns the root, from which the caller takes the collection.
engine::SceneObject& BuildCatalogue(engine::Scene& scene, MainScript& main) {
  SceneObject& root = scene.CreateObject("PlayerActionsCollection");
  root.AddComponent<PlayerActionsCollection>();
  for (const ActionBalance& a : GameBalance().actions) {
    SceneObject& o = scene.CreateObject(a.name, &root.transform());
    PlayerAction& action = o.AddComponent<PlayerAction>();
    action.Name = a.name;
    action.Type = a.key;
    action.ActionType = a.action;
    action.Price = a.price;
    action.StartLevel = a.startLevel;
    action.Icon = ActionIconSprite(a.key.x, a.key.y);
    // 0 marks an action whose unit carries no vehicle.
    action.TemplateMaxHealth = a.health;
    action.energy = main;
    // The template follows from the key. For police cars and roadblocks the type selects the kind
    // and the subtype the variant, a tank ignores its subtype, and shooting needs the exact pair:
    // (Shooting, 1) is the rocket, (Shooting, 2) the helicopter. A key that matches no case keeps
    // the action's default template.
    if (a.key.x == ActionSlot::PoliceCar) action.Template = &PoliceCarTemplate(a.key.y);
    // The sniper needs none: it is the level's aim overlay.
    if (a.key == glm::ivec2(ActionSlot::Shooting, 1)) action.Template = &RocketTemplate();
    if (a.key == glm::ivec2(ActionSlot::Shooting, 2)) action.Template = &HelicopterTemplate();
    if (a.key.x == ActionSlot::Roadblock) action.Template = &RoadblockTemplate(a.key.y);
    if (a.key.x == ActionSlot::Tank) action.Template = &TankTemplate();
  }
  return root;
}

// Expects main to exist already, and fills in its references as the parts are built. The meter,
// bar and timer go on the given canvas, while the three end panels get one of their own.
void BuildChaseUI(engine::Scene& scene, engine::SceneObject& canvas, MainScript& main) {
  // The catalogue comes first, so if the balance has not been read yet, a broken file throws here
  // before any widget is made.
  main.PlayerActionsCollection = BuildCatalogue(scene, main).GetComponent<PlayerActionsCollection>();
  // These are pointers to shared templates, not objects made for this scene's main alone.
  main.MoneyParticle = &MoneyDropTemplate();
  main.OnCollisionEffect = &SparksTemplate();
  main.ShootParticle = &ShotTemplate();
  main.Bullet = &BulletTemplate();
  main.NoActiveColor = palette::Inactive;
  BuildEnergyMeter(canvas, main);
  BuildActionBar(canvas, main);
  BuildLoseTimer(canvas, main);
  main.MiniShootParticle = &HitSparkTemplate();
  main.BlockTimer = BuildBlockWindow(canvas, main);
  // The panels lie on their own canvas over the bar and the meter.
  SceneObject& panels = SafeRoot(CanvasObject(scene, "PanelsCanvas", sorting::Panels));
  // The three panels share one root and are each hidden by their builder, so none shows at the
  // start.
  BuildWinPanel(panels, main);
  BuildContinuePanel(panels, main);
  BuildLosePanel(panels, main);
}

}  // namespace pursuit::content
