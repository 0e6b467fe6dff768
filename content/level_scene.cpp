#include "content/levels.h"
#include "content/main_scene.h"
#include "content/scene_kit.h"
#include "game/core/game_script.h"

namespace pursuit::content {

void BuildLevelScene(engine::Scene& scene, int level) {
  const LevelInfo& info = Level(level);
  // The level controller is built first, so its reset runs before anything else starts.
  engine::SceneObject& controller = scene.CreateObject("GameScript");
  GameScript& game = controller.AddComponent<GameScript>();
  game.NewsText = info.news;
  game.BtnsActive = info.buttons;

  ChaseCamera(scene, {0, 25, -30}, {0, 0, 10});
  float g = info.groundHue;
  Ground(scene, 400, {g, g + 0.05f, g, 1});
}

}  // namespace pursuit::content
