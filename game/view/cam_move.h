#pragma once
// Drag-to-pan: dragging on this component's widget moves the camera against the finger in
// the ground plane; the camera eases toward where the drag asks.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace pursuit {

class CamMove : public engine::Component {
 public:
  float camStepDist = 0.1f;  // world units per pixel of drag
  float camSpeed = 1;        // approach rate, per second
  glm::vec3 targetPosition{0.0f};
  engine::Ref<engine::SceneObject> Camera;  // absent: the main camera

  bool WantsPointerEvents() const override { return true; }
  void Start() override;
  void Update() override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerDrag(const engine::PointerEvent& e) override;

 private:
  engine::Transform* CameraTransform() const;
};

}  // namespace pursuit
