/*
 * Picks the camera to draw through and converts between world points, viewport or screen points
 * and rays. Projection divides a camera-space point by the half extents of the view at its depth;
 * the ray methods use the same half extents in the other direction. The screen versions only scale
 * by pixelSize(), so a round trip agrees while that size, the pose and the field of view stay the
 * same.
 */
#include "engine/view/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/pointer.h"

namespace engine {

Camera* Camera::main() {
  const Engine* current = Engine::CurrentOrNull();
  if (!current) return nullptr;
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : current->Enabled<Camera>()) {
    // Strictly greater, so the first listed of equal depths stays.
    if (!any || c->depth > any->depth) any = c;
    if (c->object().CompareTag("MainCamera") && (!tagged || c->depth > tagged->depth)) tagged = c;
  }
  return tagged ? tagged : any;
}

glm::vec2 Camera::pixelSize() const {
  if (pixelSize_) return *pixelSize_;
  if (const Pointer* p = Pointer::Current()) return p->screenSize;
  return {1080.0f, 1920.0f};
}

float Camera::aspect() const {
  glm::vec2 size = pixelSize();
  return size.y > 0 ? size.x / size.y : 1.0f;
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
  float halfWidth = halfHeight * aspect();
  // A point on the camera plane has no projection; keep the sign so it lands off screen.
  float z = std::abs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
  // The returned z is the unadjusted depth: behind the camera it is negative and x and y come out
  // mirrored, so test it before using them. With fieldOfView 60, local (0, 0.577, 1) gives y = 0.5
  // + 0.5 * 0.577 / 0.577 = 1, the top edge.
  return {0.5f + 0.5f * local.x / (z * halfWidth), 0.5f + 0.5f * local.y / (z * halfHeight), local.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  glm::vec2 size = pixelSize();
  return {v.x * size.x, v.y * size.y, v.z};
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
  float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
  float halfWidth = halfHeight * aspect();
  // Direction to the point on the plane one unit in front; scaled by near it lies on the near plane.
  glm::vec3 local((viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, 1.0f);
  glm::quat rot = transform().rotation();
  Ray ray;
  ray.origin = transform().position() + rot * (local * nearClipPlane);
  ray.direction = glm::normalize(rot * local);
  return ray;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  glm::vec2 size = pixelSize();
  // An axis of zero size maps to the middle instead of dividing by zero.
  return ViewportPointToRay({size.x > 0 ? screen.x / size.x : 0.5f, size.y > 0 ? screen.y / size.y : 0.5f});
}

}  // namespace engine
