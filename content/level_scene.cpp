#include "content/actions/action_templates.h"
#include "content/hub/level_values.h"
#include "content/levels.h"
#include "content/main_scene.h"
#include "content/scene_kit.h"
#include "content/street/street_builder.h"
#include "content/town/geometry.h"
#include "content/town/town_builder.h"
#include "content/vehicles/robber.h"
#include "game/actions/sniper.h"
#include "game/core/game_script.h"
#include "game/view/camera_forwarding.h"
#include "game/view/house_fade.h"

namespace pursuit::content {

void BuildLevelScene(engine::Scene& scene, int level) {
  // A broken level file throws here, before anything is built, with its file and field.
  const LevelData& data = Level(level);
  // The level controller is built first, so its reset runs before anything else starts.
  engine::SceneObject& controller = scene.CreateObject("GameScript");
  GameScript& game = controller.AddComponent<GameScript>();
  game.NewsText = data.news;
  game.BtnsActive = data.buttons;
  // The win panel shows the robber the level preview showed.
  if (const auto& values = LevelValues(); level >= 1 && level <= static_cast<int>(values.size()))
    game.WinPortret = values[static_cast<size_t>(level - 1)].Enemy;

  // Behind the robber's start, looking the way it will drive, the robber in the middle of the
  // view between the ticker and the action bar: lower, the aim's zoom and the camera's lag on a
  // robber driving toward it would push it under the bar.
  glm::vec2 start = data.robber.start, ahead = town::DirectionOf(data.robber.heading);
  glm::vec3 at{start.x, 0, start.y}, dir{ahead.x, 0, ahead.y};
  engine::SceneObject& camera = ChaseCamera(scene, at - dir * 30.0f + glm::vec3(0, 25, 0), at + dir * 4.0f);
  BuildTown(scene, data.town, data.fileName);
  BuildStreet(scene, data.town);
  engine::SceneObject& robber = BuildRobber(scene, BuildRobberRoute(scene, data.robber));
  auto& follow = camera.AddComponent<CameraForwarding>();
  camera.AddComponent<HouseFade>();
  follow.target = robber;
  // At the default rate the camera trails a fast robber by a whole second, which puts it
  // under the action bar whenever it drives toward the camera.
  follow.camSpeed = 2.5f;
  game.GameCamera = follow;
  game.Units.Camera = follow;
  game.Units.Sniper = BuildAimOverlay(scene);
  game.Units.blockEffect = &BlockMarkerTemplate();
}

}  // namespace pursuit::content
