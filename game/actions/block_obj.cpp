/*
 * Moves a roadblock piece under the pointer, then hands it to physics: Awake records the position
 * and heading that drags are measured from, each drag event poses the piece from a new ray, and
 * End frees the body and schedules removal.
 */
#include "game/actions/block_obj.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/pointer.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/view/camera.h"
#include "engine/view/mesh_renderer.h"
#include "game/actions/block_timer.h"
#include "game/util/game_layers.h"
#include "game/view/camera_forwarding.h"

namespace pursuit {

void BlockObj::Awake() {
  startPosition = transform().position();
  glm::vec3 f = transform().forward();
  // Heading measured from +z: a forward of (1, 0, 0) gives 90.
  startRotationY = glm::degrees(std::atan2(f.x, f.z));
  rb = GetComponent<engine::Rigidbody>();
  if (bodyMesh) bodyMesh->color = BasicOutline;
}

void BlockObj::OnPointerDrag(const engine::PointerEvent& e) {
  BlockTimer* window = supportUnits ? supportUnits->BlockWindow() : nullptr;
  CameraForwarding* follow = ChaseCameraOf(chaseCamera);
  engine::Camera* camera = follow ? follow->Camera.Get() : nullptr;
  if (!window || !window->isGoing || !camera) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(e.position), hit, 100, GameLayers::GroundAndRoad))
    return;
  glm::vec3 at = hit.point;
  // A hit too far out is pulled back along its line: with maxDist 15, one 20 away becomes 15 away.
  if (glm::distance(at, startPosition) > maxDist) at = startPosition + glm::normalize(at - startPosition) * maxDist;
  transform().SetPositionAndRotation(at + hit.normal * 0.7f, engine::Euler(0, startRotationY, 0));
}

void BlockObj::End() {
  if (rb) rb->SetKinematic(false);
  if (bodyMesh) bodyMesh->color = Basic;
  if (circle) engine().Destroy(*circle);
  engine().Destroy(object(), 10);
}

}  // namespace pursuit
