#include "content/touch_ui.h"

#include <string>

#include "content/about_panel.h"
#include "content/palette.h"
#include "content/scene_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "game/core/lose_timer.h"
#include "game/actions/buttons.h"
#include "game/core/continue_ui.h"
#include "game/core/main_script.h"
#include "game/core/lose_ui.h"
#include "game/core/win_ui.h"
#include "game/economy/energy_bar.h"
#include "game/hub/new_item_canvas.h"
#include "game/settings/settings_ui.h"
#include "game/tutorial/tutor.h"
#include "game/view/input_controller.h"

namespace pursuit::content {
namespace {

using engine::RectTransform;
using engine::SceneObject;
using engine::Widget;
namespace m = metrics;

constexpr float kCorner = m::TouchTarget;
constexpr float kCornerGap = 24;

engine::Button& CornerButton(SceneObject& parent, const std::string& name, float y, const std::string& sprite,
                             engine::Ref<engine::Image>& icon) {
  RectTransform& r = Widget(parent, name, {0, 1}, {0, 1}, {0, 1}, {m::SideMargin, y}, {kCorner, kCorner});
  AddImage(r.object(), "round_button", palette::Panel);
  RectTransform& i = Widget(r.object(), "Icon", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-30, -30});
  icon = &AddImage(i.object(), sprite, palette::Text);
  icon->raycastTarget = false;
  return r.object().AddComponent<engine::Button>();
}

template <class T>
void OnClick(engine::Button& button, T& target, void (T::*method)()) {
  engine::Ref<T> ref(target);
  button.onClick.AddPersistent([ref, method] {
    if (ref) (ref.Get()->*method)();
  });
}

void BuildSettings(SceneObject& canvas, MainScript& main) {
  RectTransform& corner = Widget(canvas, "SettingsUI", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Only the buttons take presses; the panel's own rect is the safe part of the screen.
  corner.object().AddComponent<engine::SafeArea>();
  SettingsUI& ui = corner.object().AddComponent<SettingsUI>();
  ui.aboutPanel = BuildAboutPanel(canvas.scene());
  ui.imagesAlpha = 1;
  ui.backgroundAlpha = palette::Panel.a;
  ui.soundOn = "sound_on", ui.soundOff = "sound_off";
  ui.musicOn = "music_on", ui.musicOff = "music_off";
  ui.vibrationOn = "vibration_on", ui.vibrationOff = "vibration_off";
  // Under the news strip, on the left; the row unfolds downwards.
  const float top = -m::TopMargin - 16;
  engine::Button& settings = CornerButton(corner.object(), "SettingsButton", top, "settings", ui.settings);
  ui.settingsButton = settings;
  OnClick(settings, ui, &SettingsUI::OnClickOnSettings);
  struct Switch {
    const char* name;
    const char* sprite;
    engine::Ref<engine::Button>* button;
    engine::Ref<engine::Image>* icon;
    void (SettingsUI::*click)();
  };
  const Switch switches[] = {
      {"SoundButton", "sound_on", &ui.soundButton, &ui.sound, &SettingsUI::OnSoundClick},
      {"MusicButton", "music_on", &ui.musicButton, &ui.music, &SettingsUI::OnMusicClick},
      {"VibrationButton", "vibration_on", &ui.vibrationButton, &ui.vibration, &SettingsUI::OnVibrationClick},
      {"AboutButton", "about", &ui.aboutButton, &ui.about, &SettingsUI::OnAboutClick},
  };
  float y = top;
  for (const Switch& s : switches) {
    y -= kCorner + kCornerGap;
    engine::Button& b = CornerButton(corner.object(), s.name, y, s.sprite, *s.icon);
    *s.button = b;
    OnClick(b, ui, s.click);
    b.object().SetActive(false);  // folded
  }
  corner.object().SetActive(false);
  main.SettingsUI = ui;
}

void BuildLoseTimerHint(MainScript& main) {
  if (!main.LoseTimer) return;
  // Short lines at body size: the longer line of two ran past the panel's edges.
  RectTransform& r = Widget(main.LoseTimer->object(), "TutorText", {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -10},
                            {m::PanelWidth, 3 * m::BodySize * 1.2f + 40});
  AddImage(r.object(), "panel", palette::Panel).raycastTarget = false;
  RectTransform& label = Widget(r.object(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
  engine::Text& text =
      AddText(label.object(), "NO POLICE ON THE ROAD!\nCALL A CAR BEFORE\nTHE TIME RUNS OUT", m::BodySize, palette::Text);
  text.alignment = engine::TextAlignment::MiddleCenter;
  text.raycastTarget = false;
  r.object().SetActive(false);
  main.LoseTimer->timerTutorText = r.object();
}

}  // namespace

void BuildTutorOverlay(SceneObject& canvas, MainScript& main) {
  RectTransform& fade = Widget(canvas, "TutorFade", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Presses go through: the pressable flags decide what a press does.
  AddImage(fade.object(), "white", engine::Color{0, 0, 0, 0.55f}).raycastTarget = false;
  fade.object().SetActive(false);
  main.tutorFade = fade.object();
}

void BuildTouchAndTutorial(engine::Scene& scene, MainScript& main) {
  scene.CreateObject("InputController").AddComponent<InputController>();

  SceneObject& settingsCanvas = CanvasObject(scene, "SettingsCanvas", sorting::Settings);
  BuildSettings(settingsCanvas, main);

  SceneObject& tutorCanvas = CanvasObject(scene, "TutorCanvas", sorting::Tutor);
  // The reference width, centred like the action bar and as tall as the safe area the bar sits
  // in: the hand's positions are reference-canvas points over the bar at any window shape.
  RectTransform& frame = Widget(SafeRoot(tutorCanvas), "TutorFrame", {0.5f, 0}, {0.5f, 1}, {0.5f, 0}, {0, 0}, {m::ReferenceWidth, 0});
  // Hung below its point: turned upside down, the finger ends on the top edge of the button
  // under the point, across the energy meter, and bobs up off it.
  RectTransform& hand = Widget(frame.object(), "TutorHand", {0, 0}, {0, 0}, {0.5f, 1.25f}, Tutor::HiddenHand,
                               {m::TutorHand, m::TutorHand});
  AddImage(hand.object(), "hand", palette::Text).raycastTarget = false;
  main.tutorHand = hand;
  main.Tutor = scene.CreateObject("Tutor").AddComponent<Tutor>();
  BuildLoseTimerHint(main);
}

void RestrictGestures(MainScript& main) {
  InputController* input = InputController::Instance();
  if (!input) return;
  auto add = [input](engine::SceneObject* o) {
    if (RectTransform* r = o ? o->GetComponent<RectTransform>() : nullptr) input->RestrictedAreas.emplace_back(*r);
  };
  auto objectOf = [](const auto& ref) { return ref ? &ref->object() : nullptr; };
  // The settings corner's buttons, not its panel: that spans the whole screen.
  if (SettingsUI* settings = main.SettingsUI.Get())
    for (const auto& b : {settings->settingsButton, settings->soundButton, settings->musicButton,
                          settings->vibrationButton, settings->aboutButton})
      add(objectOf(b));
  add(objectOf(main.Buttons));
  add(objectOf(main.EnergyBar));
  add(main.RestartBtn.Get());
  add(objectOf(main.WinUI));
  add(objectOf(main.ContinueUI));
  add(objectOf(main.LoseUI));
  if (auto* items = dynamic_cast<NewItemCanvas*>(main.NewItemCanvas.Get())) add(items->panel.Get());
}

}  // namespace pursuit::content
