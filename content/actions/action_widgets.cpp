#include "content/actions/action_templates.h"
#include "content/balance.h"
#include "content/palette.h"
#include "content/scene_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actions/block_timer.h"
#include "game/actions/sniper.h"
#include "game/core/main_script.h"

namespace pursuit::content {

Sniper& BuildAimOverlay(engine::Scene& scene) {
  // Over the action bar, under the panels: while it is open a tap anywhere fires.
  engine::SceneObject& canvas = CanvasObject(scene, "AimCanvas", sorting::Aim);
  // Anchored at the canvas's lower-left corner, so its anchored position is in canvas units.
  engine::RectTransform& reticle = engine::Widget(canvas, "Sniper", {0, 0}, {0, 0}, {0.5f, 0.5f}, {540, 960}, {260, 260});
  engine::Image& image = AddImage(reticle.object(), "aim_sniper", palette::Text);
  image.raycastTarget = false;
  Sniper& sniper = reticle.object().AddComponent<Sniper>();
  sniper.Image = image;
  sniper.damage = GameBalance().units.sniperDamage;
  MainScript* main = MainScript::Instance();
  sniper.chaseCamera = main;
  sniper.supportUnits = main;
  sniper.actionBar = main;
  sniper.tutorial = main;
  sniper.templates = main;
  // The fire control rides with the reticle and covers the whole screen around it.
  engine::RectTransform& fire = engine::Widget(reticle.object(), "Fire", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                               {0, 0}, {8000, 8000});
  AddImage(fire.object(), "", {0, 0, 0, 0});
  engine::Ref<Sniper> target(sniper);
  fire.object().AddComponent<engine::Button>().onClick.AddPersistent([target] {
    if (target) target->Shoot();
  });
  reticle.object().SetActive(false);
  return sniper;
}

BlockTimer& BuildBlockWindow(engine::SceneObject& canvas, MainScript& main) {
  engine::RectTransform& r = engine::Widget(canvas, "BlockTimer", {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                            {0, -metrics::TimerTop}, {420, 130});
  engine::Text& time = OverTheView(AddText(r.object(), "00.00", 110, palette::Accent));
  time.alignment = engine::TextAlignment::MiddleCenter;
  time.raycastTarget = false;
  BlockTimer& timer = r.object().AddComponent<BlockTimer>();
  timer.timer = GameBalance().units.blockWindowSeconds;
  // Slow motion would stretch the window tenfold.
  timer.ScaledTime = false;
  // The spot lies this far ahead of the robber on its route, where a roadblock has time to
  // meet it; right on the robber no tap would clear the car check.
  timer.distToCorner = 30;
  timer.chaseCamera = main;
  timer.supportUnits = main;
  timer.tutorial = main;
  timer.actionBar = main;
  engine::RectTransform& count = engine::Widget(canvas, "BlockCount", {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                                {0, -metrics::TimerTop - 140}, {300, 90});
  engine::Text& label = OverTheView(AddText(count.object(), "0/3", 72, palette::Text));
  label.alignment = engine::TextAlignment::MiddleCenter;
  label.raycastTarget = false;
  count.object().SetActive(false);
  timer.countBlockText = label;
  r.object().SetActive(false);
  return timer;
}

}  // namespace pursuit::content
