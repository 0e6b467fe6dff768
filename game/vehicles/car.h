#pragma once
// The base of every chase vehicle: health with a floating bar, a damage tick once a second,
// damage from its own collisions, optional gun hands that fire visual shots, a driver figure
// that can step out, and the radius explosion. Its statics are the registry of live vehicles.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/chase_camera_port.h"
#include "game/shell/unit_templates_port.h"

namespace engine {
class AIDriver;
class Animator;
class CarController;
class ParticleEffect;
class Rigidbody;
}  // namespace engine

namespace pursuit {

class HealthBar;
class PoliceCar;
class RobberCar;

class Car : public engine::Component {
 public:
  static constexpr int RobSlots = 5;
  static constexpr int CopSlots = 150;

  float startVel = 15;  // m/s along the forward axis at start
  engine::Ref<engine::Animator> anim;  // the driver figure
  float DamageOut = 1;
  float MaxHealth = 100;
  float Health = 100;
  float maxDistance = 30;
  float damagePerDist = 0.1f;
  float damageOnCollisionMult = 5;
  float shootTimer = 2;
  float shootTimerOffset = 0;
  engine::Ref<engine::SceneObject> leftHand, rightHand;  // both or neither; first child is the muzzle
  std::vector<engine::Ref<engine::ParticleEffect>> OnDeathParticle;
  engine::Ref<engine::SceneObject> canvas;  // the health bar: the first HealthBar among the children
  engine::Ref<HealthBar> slider;
  glm::vec3 canvasOffset{0.0f};
  glm::vec3 targetPedPos{0.0f};  // zero: the figure has no target
  float currentOffsetSpeed = 0;
  engine::Ref<engine::SceneObject> bulletLeftOutPos, bulletRightOutPos;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::CarController> carController;
  engine::Ref<engine::AIDriver> aiDriver;
  engine::Ref<Car> shootTarget;
  engine::Ref<ChaseCameraPort> chaseCamera;  // the bar faces its view; no shots once the chase is lost
  engine::Ref<UnitTemplatesPort> templates;  // the gunners' bullets

  // The registry of live vehicles. A slot is free when empty or its object is destroyed.
  static engine::Ref<RobberCar> Robber;
  static std::array<engine::Ref<RobberCar>, RobSlots> RobCars;
  static int RobCount;
  static int MaxCopsCount;  // slots 0..MaxCopsCount-1 of Cops have been used in this level
  static std::array<engine::Ref<PoliceCar>, CopSlots> Cops;
  static int CopsCount;
  // Everything back to the first use of the type (tests).
  static void ResetRegistry();

  void Awake() override;
  void Start() override;
  virtual void UpdateBar();
  void Update() override;
  virtual void TakeDamage(float /*damage*/) {}
  virtual void GiveDamage() {}

  void ShootEffect();
  glm::vec3 StartOffset(float leftOffset, float offsetSpeed);
  void Explode(int Damage, float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
               float upwardsModifier);

  engine::Routine DamageTimer();
  engine::Routine ShootTimer();

  // The damage of the once-a-second tick at distance d, with this vehicle's own fields.
  float DistanceDamage(float d) const;
  glm::vec3 position() const;  // of the rigid body, or the object without one
  // The driver steps out beside the car (the win sequence): true when ground was found
  // under the spot, and the figure then stands on it, detached from the car.
  bool StepOut(float leftOffset, float offsetSpeed, float heightOnExit);

 private:
  void KeepDeathEffectUpright();
  void ApplyCollisionDamage();
  void MoveDriverFigure();
};

}  // namespace pursuit
