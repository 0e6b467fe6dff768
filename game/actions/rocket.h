#pragma once
// The rocket strike: launched in front of the chase camera, it homes in on the robber in an
// arc and explodes on touching the ground, a road or a car, or at its time-out, hurting
// every vehicle within its radius once. The camera follows it meanwhile.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/action_bar_port.h"
#include "game/shell/chase_camera_port.h"
#include "game/shell/support_units_port.h"

namespace engine {
class ParticleEffect;
class Rigidbody;
}  // namespace engine

namespace pursuit {

class Rocket : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Model;  // shown at launch, hidden at the explosion
  float DistanceFromCam = 6;
  glm::vec3 StartOffset{0, -1, 0};  // x world x, y world up, z the level camera-to-robber heading
  glm::vec3 CameraOffset{0, 3, -8};  // where the chase camera trails it: z along its heading, y up
  float Speed = 40;
  float ExplodeTimeOut = 4;
  float explosionForce = 6000;
  float explosionRadius = 8;
  engine::Ref<engine::ParticleEffect> Effect;
  int Damage = 60;
  engine::RoutineHandle LaunchId;
  engine::Ref<ChaseCameraPort> chaseCamera;    // launched in front of it; it follows the flight
  engine::Ref<ActionBarPort> actionBar;        // the buttons come back at the explosion
  engine::Ref<SupportUnitsPort> supportUnits;  // the roadblock window, whose slow motion it leaves

  bool Ready() const { return ready_; }
  void CallOn();
  void Explode();
  void Reset();
  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;

 private:
  engine::Routine LaunchCor();
  engine::Routine ResetLater();
  engine::Ref<engine::Rigidbody> rb_;
  bool ready_ = true;
  bool touched_ = false;  // a contact ended the flight; it explodes after the physics step
};

}  // namespace pursuit
