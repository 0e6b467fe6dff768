/*
 * Copies the main camera's rotation late in the frame; without a main camera nothing turns.
 */
#include "game/view/face_camera.h"

#include "engine/core/scene_object.h"
#include "engine/view/camera.h"

namespace pursuit {

void FaceCamera::LateUpdate() {
  if (engine::Camera* camera = engine::Camera::main()) transform().SetRotation(camera->transform().rotation());
}

}  // namespace pursuit
