#pragma once
// The aim overlay of the shooting button: a reticle that rides on the robber's place on the
// screen and sweeps across it; one fire per opening, either a sniper shot at whatever lies
// under the reticle or the launch of the homing rocket.
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "game/shell/action_bar_port.h"
#include "game/shell/chase_camera_port.h"
#include "game/shell/support_units_port.h"
#include "game/shell/tutorial_port.h"
#include "game/shell/unit_templates_port.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
}  // namespace engine

namespace pursuit {

class Car;

enum class ShootMode { Sniper = 0, Rocket = 1 };

class Sniper : public engine::Component {
 public:
  float damage = 50;
  float timerGiveControl = 1;  // game seconds a hit car skids
  float rangeX = 200;          // half-width of the sweep, canvas units
  float speedX = 100;          // canvas units per second
  float FOV = 35;
  float offsetOnShoot = 300;   // the reticle's kick at a shot, canvas units
  float speed = 5;             // easing towards the target, per second
  engine::Ref<engine::Image> Image;
  std::array<std::string, 2> AimSprites{"aim_sniper", "aim_rocket"};  // by ShootMode
  engine::Ref<engine::RectTransform> rectTransform;
  glm::vec2 currentX{0.0f};  // the sweep offset; only x changes
  bool goRight = true;
  bool shooted = false;
  pursuit::ShootMode ShootMode = pursuit::ShootMode::Sniper;
  engine::Ref<engine::RectTransform> canvasRect;
  engine::Ref<ChaseCameraPort> chaseCamera;    // it aims through the chase camera and zooms it
  engine::Ref<SupportUnitsPort> supportUnits;  // the rocket it launches, and its hint
  engine::Ref<ActionBarPort> actionBar;        // the buttons come back after a shot
  engine::Ref<TutorialPort> tutorial;          // a shot is a step of the tutorial
  engine::Ref<UnitTemplatesPort> templates;    // the hit effect on a car

  void SetActiveSniper(bool active, pursuit::ShootMode mode);
  void Shoot();
  void OnEnable() override;
  void LateUpdate() override;

  // Where the reticle points, as a viewport point of the chase camera.
  glm::vec2 ReticleViewport() const;

 private:
  void LookUpRects();
  glm::vec2 CanvasSize() const;
  engine::Camera* ViewCamera() const;
  Car* ShootCar(const engine::RaycastHit& hit);
  engine::Routine ShakeThatCar(engine::Ref<Car> car, engine::RaycastHit hit);
  engine::Routine HideAfterShoot(engine::Ref<Car> car);
};

}  // namespace pursuit
