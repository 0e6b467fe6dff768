#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ray.h"

namespace engine {

// A perspective camera looking along its object's forward axis; the window draws through
// the main one. Viewport points run from (0, 0) at the bottom left to (1, 1) at the top
// right; screen points are pixels with the same origin; z is the distance in front of the
// camera along its forward axis.
class Camera : public Component {
 public:
  Camera() { ListIn<Camera>(); }

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.45f, 0.62f, 0.8f, 1};
  int depth = 0;

  // The enabled camera tagged "MainCamera" with the highest depth; with none tagged, the
  // enabled camera with the highest depth. Ties go to the one enabled first. Null if none.
  static Camera* main();

  // The current Pointer's screen size (1080×1920 without one) unless set here.
  glm::vec2 pixelSize() const;
  void SetPixelSize(glm::vec2 pixels) { pixelSize_ = pixels; }
  void ClearPixelSize() { pixelSize_.reset(); }
  float aspect() const;

  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  // From the near plane through the point, away from the camera.
  Ray ViewportPointToRay(glm::vec2 viewport) const;
  Ray ScreenPointToRay(glm::vec2 screen) const;

 private:
  std::optional<glm::vec2> pixelSize_;
};

}  // namespace engine
