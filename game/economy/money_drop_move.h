#pragma once
// A money drop flying from where the robber shed it to the counter; it carries no value.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/chase_camera_port.h"

namespace pursuit {

class MoneyDropMove : public engine::Component {
 public:
  float speed = 1;  // flight progress per second
  engine::Ref<engine::SceneObject> startTransform;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<ChaseCameraPort> chaseCamera;  // without a target it flies to the counter in its view

  void Start() override;
  void LateUpdate() override;

 private:
  float s_ = 0;
  glm::vec3 from_{0.0f};
};

}  // namespace pursuit
