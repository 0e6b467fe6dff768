#pragma once
// The hub camera: the start button sends it to a hidden vantage point, where the level
// preview opens; a way back flies it home.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/hub/camera_position.h"

namespace engine {
class Image;
}

namespace pursuit {

class CameraMover : public engine::Component {
 public:
  glm::vec3 startPosition{0.0f};
  glm::quat startRotation{1, 0, 0, 0};
  std::vector<engine::Ref<engine::SceneObject>> CamPositions;  // indexed by CameraPosition
  CameraPosition curCameraPosition = CameraPosition::Default;
  engine::Ref<engine::SceneObject> Image;  // the level preview
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> enemy;

  void Start() override;

  void ShowCity();
  void SetDefaultPosition();
  void SetCamPosition(CameraPosition pos, Classificator c);
  engine::Routine ShowCityCor();
  engine::Routine DefPos();

  static constexpr float ArriveDistance = 5;
  static constexpr float Speed = 50;      // units per second
  static constexpr float TurnSpeed = 10;  // degrees per second

 private:
  glm::vec3 Target() const;
  void StepTowards(glm::vec3 target);
};

}  // namespace pursuit
