#pragma once
// The roadblock window: time slows, the camera shifts onto a spot ahead of the robber on its
// route, and each tap on the road or ground near that spot drops one roadblock of the chosen
// kind, until the allowed number is down or the countdown runs out.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "game/shell/action_bar_port.h"
#include "game/shell/chase_camera_port.h"
#include "game/shell/support_units_port.h"
#include "game/shell/timer_rob.h"
#include "game/shell/tutorial_port.h"

namespace pursuit {

class BlockTimer : public TimerRob {
 public:
  float distToCorner = 0.25f;
  engine::Ref<engine::Text> countBlockText;
  float timeScale = 0.1f;
  float fovOnBlock = 50;
  float spawnCheckRadius = 1.65f;
  int startBlockCount = 3;
  float spawnRadius = 15;
  int BlockCount = 0;
  glm::vec3 start_pos{0.0f};
  engine::Ref<engine::SceneObject> effect;
  engine::Ref<ChaseCameraPort> chaseCamera;    // shifted onto the spot; the taps are cast from it
  engine::Ref<SupportUnitsPort> supportUnits;  // the level's marker for the spot
  engine::Ref<TutorialPort> tutorial;          // time stands still during the tutorial
  engine::Ref<ActionBarPort> actionBar;        // the chosen roadblock, and the buttons given back

  void StartTimer() override;
  void TimerOut() override;
  void Update() override;
  void SpawnBlock(const engine::RaycastHit& rayHit);
  // The tap rule: a ground point within spawnRadius of the centre with no car near it.
  bool CanPlaceAt(glm::vec3 point) const;

 private:
  glm::vec3 PlacementCentre() const;
  void ShowCount();
  bool TutorialRunning() const;
  float writtenScale_ = -1;  // the time scale this window set, while it is open
};

}  // namespace pursuit
