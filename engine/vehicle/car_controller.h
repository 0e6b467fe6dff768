#pragma once
// A four-wheeled car on Bullet's raycast vehicle. Whoever drives (the AI driver, a test, a
// skid) writes the same controls; the controller turns them into wheel forces every step.
#include <array>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Template;
namespace vehicle_internal {
class Vehicle;
class RoadRaycaster;
}  // namespace vehicle_internal

// The one set of inputs of a car. Writing a field directly always lands (a skid sets the
// steering after switching control off; a capture sets the brake); a driver goes through
// CarController::Drive, which is ignored while control is off.
struct CarControls {
  float steer = 0;     // -1 full left .. +1 full right
  float throttle = 0;  // -1 full reverse .. +1 full forward
  float brake = 0;     // 0..1; any brake releases the engine, or Bullet would ignore it
  // Off: the driver's inputs are ignored, the throttle is released, and the last steering
  // and brake hold.
  bool controlEnabled = true;
  bool engineEnabled = true;  // off: no engine force; the brakes still work
};

struct WheelSetup {
  glm::vec3 position{0.0f};  // where the suspension is mounted, in the car's local space
  bool steered = false;
  bool driven = true;
  Ref<SceneObject> visual;  // spun and placed every frame; must carry no collider
};

class CarController : public Component {
 public:
  CarController();
  ~CarController() override;

  CarControls controls;

  // Wheels: front left, front right, rear left, rear right by convention.
  std::array<WheelSetup, 4> wheels;
  float wheelRadius = 0.38f;          // metres
  float suspensionRestLength = 0.3f;  // metres, from the mount to the wheel's centre
  float suspensionTravel = 0.25f;     // metres either way from rest
  float suspensionStiffness = 30;     // per kilogram of car: N/m/kg
  float dampingCompression = 3.5f;    // per kilogram of car; about 5.5 is critical
  float dampingRelaxation = 4.5f;
  float frictionSlip = 1.8f;          // grip: the friction impulse over the load impulse
  float rollInfluence = 0.1f;         // below 1 the side forces roll the car less
  // Newtons per wheel; 0 gives three times the wheel's share of the car's weight, so heavy
  // cars do not sink through Bullet's 6000 N default.
  float maxSuspensionForce = 0;

  float maxMotorForce = 5000;     // newtons over all driven wheels
  float maxBrakeForce = 12000;    // newtons over all wheels
  float maxSteerAngle = 35;       // degrees at standstill
  float highSpeedSteerFraction = 0.35f;  // of maxSteerAngle at topSpeed
  float steerSpeed = 200;         // degrees per second the wheels turn at most
  float topSpeed = 25;            // m/s forward; the engine gives nothing beyond it
  float reverseSpeed = 6;         // m/s backwards
  float rollingResistance = 0.015f;  // fraction of the weight, against the rolling direction
  // In the car's local space, applied to the Rigidbody when enabled: low, so the car stays
  // on its wheels in hard turns.
  glm::vec3 centerOfMass{0.0f, 0.2f, 0.0f};
  // Layers the wheels stand on; 0: "Road" and "Ground".
  uint32_t groundLayers = 0;

  // Collision strength of the last accepted collision; whoever reads it clears it.
  float damage = 0;
  bool processDamage = true;
  float minRelativeSpeed = 2;          // m/s; slower collisions are not counted
  uint32_t damageLayers = 0xffffffffu;  // layers of the other object that count
  float minDamageForEffect = 4;
  const Template* collisionEffect = nullptr;  // copied at the first contact point

  // Steers, accelerates and brakes, unless control is off.
  void Drive(float steer, float throttle, float brake);

  float speed() const;  // m/s along forward(), negative when reversing
  glm::vec3 forward() const;
  int wheelsOnGround() const;
  float steerAngle() const;  // degrees the steered wheels are turned now, + right
  float wheelbase() const;   // metres between the front and the rear axle
  // The steering limit at the current speed, in degrees.
  float currentMaxSteerAngle() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  friend class vehicle_internal::Vehicle;
  void CreateVehicle();
  void AddToWorld();
  void RemoveFromWorld();
  void DropVehicle();
  // Inside Bullet's step, just before the vehicle update: this step's wheel forces.
  void ApplyControls(float dt);
  void ApplySteering(float dt);
  void ApplyDrive();
  void ApplyRollingResistance(float dt);
  void PlaceWheelVisuals();

  void SyncWheelMounts();

  Ref<Rigidbody> rb_;
  PhysicsWorld* world_ = nullptr;  // the world holding the vehicle action
  std::unique_ptr<vehicle_internal::RoadRaycaster> raycaster_;
  std::unique_ptr<vehicle_internal::Vehicle> vehicle_;
  float appliedSteer_ = 0;  // radians, + right
  glm::vec3 mountedAt_{0.0f};  // the centre of mass the wheel mounts were measured from
};

}  // namespace engine
