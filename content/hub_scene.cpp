#include "content/levels.h"
#include "content/main_scene.h"
#include "content/scene_kit.h"
#include "content/town/town_builder.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/hab_script.h"
#include "game/economy/hub_bar.h"

namespace pursuit::content {

void BuildHubScene(engine::Scene& scene) {
  ChaseCamera(scene, {0, 60, -45}, {0, 0, 0});
  // The hub is where a broken level falls back to, so a broken hub file costs only its town.
  if (const Parsed<HubData>& hubFile = HubFile()) BuildTown(scene, hubFile->town, hubFile->fileName);
  else {
    engine::log::Error(hubFile.error);
    Ground(scene, 200, {0.42f, 0.62f, 0.35f, 1});
  }
  engine::SceneObject& hub = scene.CreateObject("HabScript");
  HabScript& hab = hub.AddComponent<HabScript>();

  engine::SceneObject& canvas = CanvasObject(scene, "HubCanvas", 10);
  engine::RectTransform& play = Widget(canvas, "PlayButton", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 160}, {520, 170});
  AddImage(play.object(), "button_green", {0.3f, 0.75f, 0.3f, 1});
  engine::Ref<HabScript> target(hab);
  play.object().AddComponent<engine::Button>().onClick.AddPersistent([target] {
    if (target) target->NextLevel();
  });
  engine::RectTransform& label = Widget(play.object(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  engine::Text& text = AddText(label.object(), "PLAY", 72, engine::Color::White());
  text.raycastTarget = false;
  text.alignment = engine::TextAlignment::MiddleCenter;

  // The energy a chase starts with, shown from the second level on.
  engine::RectTransform& energy = Widget(canvas, "HubEnergy", {0, 1}, {0, 1}, {0, 1}, {40, -180}, {300, 90});
  AddImage(energy.object(), "badge", {0.12f, 0.14f, 0.19f, 0.92f}).raycastTarget = false;
  engine::RectTransform& value = Widget(energy.object(), "Value", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  engine::Text& energyText = AddText(value.object(), "300", 56, {0.9f, 0.62f, 0, 1});
  energyText.alignment = engine::TextAlignment::MiddleCenter;
  energyText.raycastTarget = false;
  energy.object().AddComponent<HubBar>().energyText = energyText;
  energy.object().SetActive(false);
  canvas.AddComponent<EneregyButton>().button = energy.object();
}

}  // namespace pursuit::content
