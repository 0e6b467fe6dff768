/*
 * Runs the roadblock window. StartTimer picks a spot ahead of the robber, marks it, slows time and
 * shifts the camera; Update casts presses onto the ground, CanPlaceAt filters the hits and
 * SpawnBlock places a block. TimerOut undoes the setup, and SpawnBlock calls it once the limit is
 * reached. BlockCount, start_pos and writtenScale_ carry the window's state between these calls.
 */
#include "game/actions/block_timer.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/templates.h"
#include "engine/ui/text.h"
#include "engine/view/camera.h"
#include "game/actions/player_actions_collection.h"
#include "game/audio/sound_manager.h"
#include "game/shell/action_slot.h"
#include "game/util/game_layers.h"
#include "game/util/haptics.h"
#include "game/vehicles/robber_car.h"
#include "game/view/camera_forwarding.h"

namespace pursuit {
namespace {

// A vector too short to have a usable direction becomes zero instead of being divided by a length
// near zero.
glm::vec3 UnitOrZero(glm::vec3 v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

}  // namespace

bool BlockTimer::TutorialRunning() const { return tutorial && tutorial->TutorialRunning(); }

void BlockTimer::StartTimer() {
  TimerRob::StartTimer();
  ShowCount();
  // Raised by 1 so that the downward ray starts above the surface and not in it. On a miss the
  // raised point itself becomes start_pos.
  glm::vec3 centre = PlacementCentre() + glm::vec3(0, 1, 0);
  engine::RaycastHit down;
  bool ground = engine::Physics::Raycast(centre, {0, -1, 0}, down);
  if (ground) centre.y = down.point.y;
  start_pos = centre;
  LevelUnits* units = supportUnits ? supportUnits->Units() : nullptr;
  if (units && units->blockEffect) {
    glm::vec3 at = start_pos + (ground ? down.normal : glm::vec3(0.0f));
    effect = engine::Instantiate(*units->blockEffect, at, glm::quat(1, 0, 0, 0));
  }
  // Kept apart from timeScale because the tutorial writes 0 instead; TimerOut compares against the
  // value really written.
  writtenScale_ = TutorialRunning() ? 0.0f : timeScale;
  engine::Time::timeScale = writtenScale_;
  if (CameraForwarding* camera = ChaseCameraOf(chaseCamera)) {
    RobberCar* robber = Car::Robber.Get();
    // The offset is the vector from the robber to the spot, or zero without a robber.
    camera->offset = start_pos - (robber ? robber->position() : start_pos);
    camera->TargetFOV = fovOnBlock;
  }
}

glm::vec3 BlockTimer::PlacementCentre() const {
  RobberCar* robber = Car::Robber.Get();
  if (!robber) return transform().position();
  engine::NavAgent* agent = robber->GetComponent<engine::NavAgent>();
  if (agent) {
    const std::vector<glm::vec3>& corners = agent->path();
    if (corners.size() >= 2) {
      // Picks the first corner at least distToCorner from the start, else the last one, and uses
      // it for direction only. With corners 0.1 and 0.4 along the route and distToCorner 0.25, the
      // second is picked and the result lies 0.25 towards it.
      size_t pick = corners.size() - 1;
      for (size_t i = 1; i < corners.size(); ++i)
        if (glm::distance(corners[i], corners[0]) >= distToCorner) {
          pick = i;
          break;
        }
      return corners[0] + UnitOrZero(corners[pick] - corners[0]) * distToCorner;
    }
  }
  return robber->position() + robber->transform().forward() * distToCorner;
}

void BlockTimer::ShowCount() {
  if (!countBlockText) return;
  countBlockText->object().SetActive(true);
  countBlockText->text = std::to_string(BlockCount) + "/" + std::to_string(startBlockCount);
}

void BlockTimer::Update() {
  // The tutorial holds the countdown, but presses below are still handled.
  if (!TutorialRunning()) TimerRob::Update();
  if (!isGoing || !engine::Input::GetButtonDown(engine::Input::PrimaryButton) || BlockCount >= startBlockCount) return;
  CameraForwarding* follow = ChaseCameraOf(chaseCamera);
  engine::Camera* camera = follow ? follow->Camera.Get() : nullptr;
  if (!camera) return;
  glm::vec3 pointer = engine::Input::mousePosition();
  engine::RaycastHit hit;
  constexpr uint32_t ground = GameLayers::GroundAndRoad;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), hit, 100, ground)) return;
  if (CanPlaceAt(hit.point)) SpawnBlock(hit);
}

bool BlockTimer::CanPlaceAt(glm::vec3 point) const {
  if (glm::distance(point, start_pos) > spawnRadius) return false;
  // Only the car layer is tested, so blocks already placed on other layers do not prevent a new
  // one.
  return !engine::Physics::CheckSphere(point, spawnCheckRadius, GameLayers::Mask(GameLayers::Car));
}

void BlockTimer::SpawnBlock(const engine::RaycastHit& rayHit) {
  Haptics::Light();
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(SoundCollection::PLACE_BARRIER);
  BlockCount += 1;
  if (countBlockText) countBlockText->text = std::to_string(BlockCount) + "/" + std::to_string(startBlockCount);
  PlayerActionsCollection* catalogue = actionBar ? actionBar->Catalogue() : nullptr;
  PlayerAction* action = catalogue ? catalogue->GetActiveAction(ActionSlot::Roadblock) : nullptr;
  if (action && action->Template) {
    engine::SceneObject& block = engine::Instantiate(*action->Template, rayHit.point + glm::vec3(0, 0.6f, 0),
                                                     glm::quat(1, 0, 0, 0));
    if (RobberCar* robber = Car::Robber.Get()) block.transform().LookAt(robber->transform().position());
    // Its local x axis then points at the robber.
    block.transform().SetRotation(block.transform().rotation() * engine::Euler(0, -90, 0));
  }
  // Has to stay the last step: TimerOut sets BlockCount back to 0. With startBlockCount 3, the
  // third block closes the window.
  if (BlockCount == startBlockCount) TimerOut();
}

void BlockTimer::TimerOut() {
  TimerRob::TimerOut();
  isGoing = false;
  if (tutorial && tutorial->TutorPresent()) tutorial->TutorNextStep();
  if (countBlockText) countBlockText->object().SetActive(false);
  BlockCount = 0;
  if (effect) engine().Destroy(*effect);
  // Cleared so that a later TimerOut does not destroy the same marker again.
  effect.Reset();
  if (CameraForwarding* camera = ChaseCameraOf(chaseCamera)) {
    camera->offset = glm::vec3(0.0f);
    camera->TargetFOV = camera->startFOV;
  }
  // Only the slow motion this window set is handed back: a panel or an advertisement that
  // paused the chase meanwhile ends its pause itself.
  if (engine::Time::timeScale == writtenScale_) engine::Time::timeScale = 1;
  // No window writes -1 as its scale, so it marks that no slow motion is owed back.
  writtenScale_ = -1;
  if (actionBar) actionBar->RestoreButtons(-1);
}

}  // namespace pursuit
