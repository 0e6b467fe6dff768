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
  AddText(label.object(), "PLAY", 72, engine::Color::White()).raycastTarget = false;
}

}  // namespace pursuit::content
