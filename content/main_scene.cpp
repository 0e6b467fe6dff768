#include "content/main_scene.h"

#include "content/audio/sound_bank.h"
#include "content/chase_ui.h"
#include "content/dev_panel.h"
#include "content/hub/main_parts.h"
#include "content/levels.h"
#include "content/palette.h"
#include "content/scene_kit.h"
#include "content/scenes.h"
#include "content/touch_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ads_helper.h"
#include "game/core/fade.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "game/core/news_line.h"
#include "game/dev/disable_button.h"

namespace pursuit::content {
namespace {

using glm::vec2;

// The widgets faded out on a win are made opaque again at every level start, so they are
// built opaque: what the player sees in level 1 is what every later level restores.
constexpr engine::Color kNewsStrip{0.118f, 0.141f, 0.188f, 1};  // the panels' dark blue-grey

engine::SceneObject& BuildNewsLine(engine::SceneObject& canvas) {
  // A strip along the top; the label is anchored at its left edge, so a pass starts at
  // x = 1080 (the right edge) and ends when the label's right edge passes x = -5.
  engine::RectTransform& strip = Widget(canvas, "NewsLine", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 64});
  AddImage(strip.object(), "news_strip", kNewsStrip).raycastTarget = false;
  engine::RectTransform& label = Widget(strip.object(), "Text", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {100, 0});
  AddText(label.object(), "[NEWS] ", 40, engine::Color::White()).raycastTarget = false;
  strip.object().AddComponent<NewsLine>();
  return strip.object();
}

engine::SceneObject& BuildRestartButton(engine::SceneObject& canvas, LevelLoader& loader) {
  // A dark disc behind the arrow keeps it readable over a pale sky; the whole disc takes presses.
  engine::RectTransform& r = Widget(canvas, "RestartBtn", {1, 1}, {1, 1}, {1, 1}, {-24, -96},
                                    {metrics::TouchTarget, metrics::TouchTarget});
  AddImage(r.object(), "badge", palette::IconBacking);
  engine::RectTransform& icon = Widget(r.object(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {104, 104});
  AddImage(icon.object(), "restart", engine::Color::White()).raycastTarget = false;
  engine::Ref<LevelLoader> target(loader);
  r.object().AddComponent<engine::Button>().onClick.AddPersistent([target] {
    if (target) target->LoadLevel(LevelLoader::ManualRestart);
  });
  // A restart in the first level would throw the player out of its tutorial.
  r.object().AddComponent<DisableButton>();
  r.object().SetActive(false);
  return r.object();
}

}  // namespace

void BuildMainScene(engine::Scene& scene) {
  engine::SceneObject& shell = scene.CreateObject("MainScript");
  MainScript& main = shell.AddComponent<MainScript>();
  engine::SceneObject& loaderObject = scene.CreateObject("LevelLoader");
  LevelLoader& loader = loaderObject.AddComponent<LevelLoader>();
  loader.levelsCount = LevelsCount;
  scene.CreateObject("AdsHelper").AddComponent<AdsHelper>();
  BuildAudio(scene);

  engine::SceneObject& canvas = CanvasObject(scene, "Canvas", sorting::Hud);
  // The tutorial's dark overlay lies between the two safe parts of the HUD: over the ticker and
  // the restart button, under the action bar, the meter and the money it points the player to.
  engine::SceneObject& above = SafeRoot(canvas);
  engine::SceneObject& news = BuildNewsLine(above);
  engine::SceneObject& restart = BuildRestartButton(above, loader);

  engine::RectTransform& sniper = Widget(above, "SniperText", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400}, {900, 80});
  OverTheView(AddText(sniper.object(), "", 56, engine::Color::White())).raycastTarget = false;
  sniper.object().SetActive(false);
  BuildTutorOverlay(canvas, main);
  engine::SceneObject& hud = SafeRoot(canvas);
  BuildChaseUI(scene, hud, main);
  BuildDevPanel(scene, main.PlayerActionsCollection.Get());
  BuildTouchAndTutorial(scene, main);

  // Over the world, the HUD and the settings corner, under the outcome panels; it lets presses
  // through while it fades.
  engine::SceneObject& coverCanvas = CanvasObject(scene, "FadeCanvas", sorting::Cover);
  engine::RectTransform& cover = Widget(coverCanvas, "FadeOnLoad", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddImage(cover.object(), "white", engine::Color::Black()).raycastTarget = false;
  engine::RectTransform& message = Widget(cover.object(), "Message", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 120});
  AddText(message.object(), "", 64, engine::Color::White()).raycastTarget = false;
  Fade& fade = cover.object().AddComponent<Fade>();
  // A load ends under a short hold at black (the new scene's first frame), then the cover
  // clears in 16 frames of 40 fps: 0.4 s, so a scene starts at once and the first level's
  // first stop, 2 s in, is on a fully lit screen.
  fade.Step = 1.0f / 16;
  fade.WaitTimer = 0.1f;
  cover.object().SetActive(false);

  main.RestartBtn = restart;
  main.SniperText = sniper.object();
  main.offUIonWIN = {news, restart};
  main.NewsLine = news.GetComponent<NewsLine>();
  main.FadeOnLoad = fade;
  main.LevelLoader = loader;
  // What each level pays and advances, the money counter and the item collection screen.
  BuildMoneyAndItems(scene, hud, main);
  RestrictGestures(main);
}

}  // namespace pursuit::content
