/*
 * Finds the object whose collider lies under a screen point, by a ray from the main camera, and
 * gives that lookup to the UI.
 */
#include "engine/picking/collider_picking.h"

#include "engine/core/ray.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui_events.h"
#include "engine/view/camera.h"

namespace engine {

void HandleColliderPresses(UiEvents& ui) { ui.SetWorldRaycaster([](glm::vec2 screenPos) { return PickObject(screenPos); }); }

SceneObject* PickObject(glm::vec2 screenPos) {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  const Ray ray = camera->ScreenPointToRay(screenPos);
  RaycastHit hit;
  // The ray ends at the camera's far plane.
  if (!Physics::Raycast(ray, hit, camera->farClipPlane, Physics::DefaultRaycastLayers)) return nullptr;
  return hit.object;
}

}  // namespace engine
