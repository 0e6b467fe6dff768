/*
 * Eases the camera towards targetPosition, which the pointer handlers set and Update approaches.
 */
#include "game/view/cam_move.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/pointer.h"
#include "engine/view/camera.h"

namespace pursuit {

engine::Transform* CamMove::CameraTransform() const {
  if (Camera) return &Camera->transform();
  engine::Camera* main = engine::Camera::main();
  return main ? &main->transform() : nullptr;
}

void CamMove::Start() {
  if (engine::Transform* t = CameraTransform()) targetPosition = t->position();
}

void CamMove::OnPointerDown(const engine::PointerEvent&) {
  // A press makes the camera's present place the target, which stops a glide still under way.
  if (engine::Transform* t = CameraTransform()) targetPosition = t->position();
}

void CamMove::OnPointerDrag(const engine::PointerEvent& e) {
  engine::Transform* t = CameraTransform();
  if (!t) return;
  // Screen y maps to world z and height is kept. A delta of 20 pixels in x asks for 2 units
  // towards negative x.
  targetPosition = t->position() - glm::vec3(e.delta.x * camStepDist, 0, e.delta.y * camStepDist);
}

void CamMove::Update() {
  engine::Transform* t = CameraTransform();
  if (!t) return;
  // The clamp keeps a long frame from overshooting the target.
  t->SetPosition(glm::mix(t->position(), targetPosition, std::clamp(engine::Time::deltaTime * camSpeed, 0.0f, 1.0f)));
}

}  // namespace pursuit
