/*
 * Assembles the hub scene: one object carries the hub's game, script and robbery components, and
 * the camera, town and UI are built around it. The town builder's stages, police cars and puff are
 * handed to the robbery component, with the two collections moved instead of copied. The UI comes
 * last because it takes the hub, the script and the camera, which must exist by then.
 */
#include "content/hub/hub_town.h"
#include "content/hub/hub_ui.h"
#include "content/main_scene.h"
#include "content/scene_kit.h"
#include "content/scenes.h"
#include "game/core/hab_script.h"
#include "game/hub/camera_mover.h"
#include "game/hub/hub_game.h"
#include "game/hub/rob_hub.h"

namespace pursuit::content {
namespace {

// The camera's vantage points by CameraPosition; only the hidden one is flown to.
void VantagePoints(engine::Scene& scene, CameraMover& mover) {
  const glm::vec3 points[] = {{0, 60, -45}, {-30, 20, -30}, {30, 20, -30}, {-30, 12, 0},
                              {30, 12, 0},  {0, 20, 30},    {0, 26, -95}};
  // Object names and CamPositions share this order: the third point becomes CamPosition2 at index
  // 2, so reordering the table changes which view an index selects.
  int i = 0;
  for (glm::vec3 p : points) {
    engine::SceneObject& o = scene.CreateObject("CamPosition" + std::to_string(i++));
    o.transform().SetPosition(p);
    mover.CamPositions.emplace_back(o);
  }
}

}  // namespace

void BuildHubScene(engine::Scene& scene) {
  // The controller first, so it has registered before the hub's parts start.
  engine::SceneObject& hubObject = scene.CreateObject("HubGame");
  HubGame& hub = hubObject.AddComponent<HubGame>();
  HabScript& hab = hubObject.AddComponent<HabScript>();
  RobHub& rob = hubObject.AddComponent<RobHub>();
  hub.RobHub = rob;

  engine::SceneObject& camera = ChaseCamera(scene, {0, 60, -45}, {0, 0, 0});
  VantagePoints(scene, camera.AddComponent<CameraMover>());

  HubTown town = BuildHubTown(scene, LevelsCount);
  rob.stages = std::move(town.stages);
  rob.copCars = std::move(town.copCars);
  rob.puff = town.puff;
  BuildHubUi(scene, hub, hab, camera);
}

}  // namespace pursuit::content
