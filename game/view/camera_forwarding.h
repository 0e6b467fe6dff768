#pragma once
// The camera of a level: it follows the robber from its starting offset with a slow circular
// drift, eases its field of view towards a target other code sets, trails the rocket while it
// flies, and all but stops once the chase is lost. Its Lose flag also stops every shooting.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/view/camera_mode.h"

namespace engine {
class Camera;
}

namespace pursuit {

class CameraForwarding : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;  // followed; the start offset is measured from it
  engine::Ref<engine::SceneObject> aim;     // looked at in the trailing modes
  float camSpeed = 1;
  float rotSpeed = 10;     // drift, degrees per second
  float circleRadius = 1;  // drift radius, metres
  float zoomSpeed = 2;
  pursuit::CameraMode CameraMode = pursuit::CameraMode::Default;
  float TargetFOV = 60;
  glm::vec3 offset{0.0f};  // zero: none
  engine::Ref<engine::Camera> Camera;
  bool Lose = false;
  glm::vec3 mainOffset{0.0f};
  float dot = 0;  // drift angle, degrees in [0, 360)
  float startFOV = 60;
  glm::quat defaultRotation{1, 0, 0, 0};
  // What the trailing modes follow besides the robber, and from where: the rocket, once one
  // flies (its camera offset: z along its heading, y up).
  engine::Ref<engine::SceneObject> rocket;
  glm::vec3 rocketCameraOffset{0, 4, -10};

  void Start() override;
  void LateUpdate() override;
  void SetView(pursuit::CameraMode mode);
  engine::Routine ResetRotation();

  // The drift point of the current angle (before it advances).
  glm::vec3 DriftPoint() const;
  // What the view is about: the robber, the roadblocks' spot while the view is offset to it,
  // the robber again while the rocket flies. False with nothing to frame.
  bool FramedPoint(glm::vec3& point) const;

 private:
  void Zoom();
  void DefaultView();
  void TrailingView();
};

}  // namespace pursuit
