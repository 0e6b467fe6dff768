#pragma once
// The helicopter of the shooting button: it comes in at an offset from the robber, follows,
// fires bursts at middle range, circles the robber when very close, and after its working
// time flies off and hides, to be called again later in the level.
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/chase_camera_port.h"
#include "game/shell/unit_templates_port.h"

namespace pursuit {

class RobberCar;

enum class HelicopterState { Follow = 0, fire = 1, end = 2, goaway = 3, hide = 4 };
std::string_view Name(HelicopterState s);

class Helicopter : public engine::Component {
 public:
  engine::Ref<RobberCar> car;
  engine::Ref<engine::SceneObject> model;  // its local rotation carries the tilt
  engine::Ref<engine::SceneObject> bulletOut;
  float shootTimer = 2;
  float damagePerDist = 0.5f;
  float DamageOut = 1;
  float lifeTime = 5;
  float offsetX = 10;
  glm::vec3 startPos{-25, 14, -25};
  float speed = 2;
  float height = 0;
  float offsetHeight = 0;
  float rotateX = 0;
  engine::Ref<ChaseCameraPort> chaseCamera;  // no bursts once the chase is lost
  engine::Ref<UnitTemplatesPort> templates;  // its bullets

  HelicopterState State() const { return _state; }
  void SetState(HelicopterState s);
  void CallOn();
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ShootEffect();
  void GiveDamage();
  // The damage of one burst at distance a from the robber.
  float BurstDamage(float a) const;

 private:
  void Move();
  void SetHeight();
  void Rotation();
  void LookAtCar();
  void StopMove();
  void Approach(glm::vec3 robber, float rate);
  bool Probe(glm::vec3 direction) const;
  bool CheckForwardRoadAndGround() const;
  bool CheckLeftRoadAndGround() const;
  bool CheckRightRoadAndGround() const;
  void Hide();
  void StopDrone();
  void StopBurst();
  engine::Routine WorkTime();
  engine::Routine ShootTimer();
  bool ChaseLost() const;
  bool ChaseOver() const;  // lost, or the robber caught or gone: no more bursts

  HelicopterState _state = HelicopterState::hide;
  bool droning_ = false;
  bool bursting_ = false;  // the burst loop was started and not stopped since
};

}  // namespace pursuit
