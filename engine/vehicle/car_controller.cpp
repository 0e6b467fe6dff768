#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/templates.h"

namespace engine {
namespace vehicle_internal {
// The default raycaster keeps only the closest hit of any kind and drops it unless it is a
// solid rigid body, so a trigger on the road would lift the wheels off it. This one sees
// only the ground layers, through the engine's own ray cast.
class RoadRaycaster : public btVehicleRaycaster {
 public:
  PhysicsWorld* world = nullptr;
  uint32_t mask = 0;

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    const glm::vec3 origin = ToGlm(from);
    const glm::vec3 ray = ToGlm(to) - origin;
    const float length = glm::length(ray);
    RaycastHit hit;
    if (!world || !(length > 0) || !world->Raycast(origin, ray / length, hit, length, mask)) return nullptr;
    result.m_hitPointInWorld = ToBt(hit.point);
    result.m_hitNormalInWorld = ToBt(hit.normal);
    result.m_distFraction = hit.distance / length;
    // Bullet only tests the result for null and then grounds the wheel on a fixed body.
    return hit.collider ? static_cast<void*>(hit.collider) : static_cast<void*>(world);
  }
};

// Gives the car its controls inside Bullet's step, right before the wheels are updated,
// so the forces of a step always come from the inputs written before it.
class Vehicle : public btRaycastVehicle {
 public:
  Vehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster, CarController& car)
      : btRaycastVehicle(tuning, chassis, raycaster), car_(car) {}

  void updateAction(btCollisionWorld* world, btScalar dt) override {
    btRigidBody* body = getRigidBody();
    if (car_.rb_ == nullptr || !car_.rb_->inWorld() || body->isStaticOrKinematicObject()) return;
    car_.ApplyControls(dt);
    btRaycastVehicle::updateAction(world, dt);
  }

 private:
  CarController& car_;
};

}  // namespace vehicle_internal

namespace {
constexpr float kGravity = 9.81f;
}  // namespace

CarController::CarController() {
  // A 1.9 m by 4.4 m car whose origin sits 0.15 m above the road at rest.
  wheels[0].position = {-0.85f, 0.45f, 1.4f};
  wheels[1].position = {0.85f, 0.45f, 1.4f};
  wheels[2].position = {-0.85f, 0.45f, -1.4f};
  wheels[3].position = {0.85f, 0.45f, -1.4f};
  wheels[0].steered = wheels[1].steered = true;
}

CarController::~CarController() = default;

void CarController::Awake() {
  rb_ = Ref<Rigidbody>(GetComponent<Rigidbody>());
  if (groundLayers == 0) groundLayers = Layers::Mask({"Road", "Ground"});
}

void CarController::OnEnable() { AddToWorld(); }

void CarController::OnDisable() { RemoveFromWorld(); }

void CarController::OnDestroy() { DropVehicle(); }

void CarController::DropVehicle() {
  RemoveFromWorld();
  vehicle_.reset();
  raycaster_.reset();
}

void CarController::AddToWorld() {
  if (world_ || rb_ == nullptr) return;
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) return;
  if (rb_->centerOfMass() != centerOfMass) rb_->SetCenterOfMass(centerOfMass);
  if (!rb_->bulletBody()) return;  // the Rigidbody is not enabled yet: retried each step
  if (!vehicle_) CreateVehicle();
  raycaster_->world = world;
  raycaster_->mask = groundLayers;
  // A sleeping chassis would take none of the wheel impulses.
  rb_->bulletBody()->forceActivationState(DISABLE_DEACTIVATION);
  world->bulletWorld().addAction(vehicle_.get());
  world_ = world;
}

void CarController::RemoveFromWorld() {
  if (!world_) return;
  // A world destroyed before us has dropped our body; then there is nothing to remove from.
  if (world_ == PhysicsWorld::Current() || (rb_ != nullptr && rb_->inWorld())) world_->bulletWorld().removeAction(vehicle_.get());
  world_ = nullptr;
  if (raycaster_) raycaster_->world = nullptr;
}

void CarController::CreateVehicle() {
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionCompression = dampingCompression;
  tuning.m_suspensionDamping = dampingRelaxation;
  tuning.m_maxSuspensionTravelCm = suspensionTravel * 100;
  tuning.m_frictionSlip = frictionSlip;
  tuning.m_maxSuspensionForce =
      maxSuspensionForce > 0 ? maxSuspensionForce : 3 * std::max(rb_->mass, 1.0f) * kGravity / wheels.size();

  raycaster_ = std::make_unique<vehicle_internal::RoadRaycaster>();
  vehicle_ = std::make_unique<vehicle_internal::Vehicle>(tuning, rb_->bulletBody(), raycaster_.get(), *this);
  vehicle_->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z
  for (const WheelSetup& w : wheels) {
    btWheelInfo& info = vehicle_->addWheel(ToBt(w.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           suspensionRestLength, wheelRadius, tuning, w.steered);
    info.m_rollInfluence = rollInfluence;
  }
  SyncWheelMounts();
  vehicle_->resetSuspension();
}

void CarController::SyncWheelMounts() {
  // Bullet's chassis frame is the centre of mass: the mounts are measured from it.
  const glm::vec3 scale = transform().lossyScale();
  const glm::vec3 com = rb_->centerOfMass() * scale;
  mountedAt_ = rb_->centerOfMass();
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    vehicle_->getWheelInfo(i).m_chassisConnectionPointCS = ToBt(wheels[static_cast<size_t>(i)].position * scale - com);
}

void CarController::Drive(float steer, float throttle, float brake) {
  if (!controls.controlEnabled) return;
  controls.steer = steer;
  controls.throttle = throttle;
  controls.brake = brake;
}

void CarController::FixedUpdate() {
  // Without its body the car is a box: the vehicle would steer a body that is gone.
  if (rb_ == nullptr) {
    if (vehicle_) DropVehicle();
    return;
  }
  if (!world_) AddToWorld();
  if (vehicle_ && rb_ != nullptr && rb_->centerOfMass() != mountedAt_) SyncWheelMounts();
}

void CarController::ApplyControls(float dt) {
  ApplySteering(dt);
  ApplyDrive();
  ApplyRollingResistance(dt);
}

float CarController::currentMaxSteerAngle() const {
  const float t = topSpeed > 0 ? std::clamp(std::abs(speed()) / topSpeed, 0.0f, 1.0f) : 0.0f;
  return maxSteerAngle * (1 + (highSpeedSteerFraction - 1) * t);
}

void CarController::ApplySteering(float dt) {
  const float wanted = std::clamp(controls.steer, -1.0f, 1.0f) * currentMaxSteerAngle() * Deg2Rad;
  const float step = steerSpeed * Deg2Rad * dt;
  appliedSteer_ += std::clamp(wanted - appliedSteer_, -step, step);
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    vehicle_->setSteeringValue(wheels[static_cast<size_t>(i)].steered ? appliedSteer_ : 0, i);
}

void CarController::ApplyDrive() {
  const float brake = std::clamp(controls.brake, 0.0f, 1.0f);
  float throttle = controls.controlEnabled && controls.engineEnabled ? std::clamp(controls.throttle, -1.0f, 1.0f) : 0;
  // The engine fades out over the last metre per second below the limit.
  const float v = speed();
  if (throttle > 0) throttle *= std::clamp(topSpeed - v, 0.0f, 1.0f);
  if (throttle < 0) throttle *= std::clamp(reverseSpeed + v, 0.0f, 1.0f);
  if (brake > 0) throttle = 0;  // a wheel with an engine force ignores its brake

  int driven = 0;
  for (const WheelSetup& w : wheels) driven += w.driven ? 1 : 0;
  const float force = driven > 0 ? throttle * maxMotorForce / static_cast<float>(driven) : 0;
  // Bullet's brake is an impulse cap per step, so scale it by the step.
  const float brakeImpulse = brake * maxBrakeForce / static_cast<float>(wheels.size()) * Time::fixedDeltaTime;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    vehicle_->applyEngineForce(wheels[static_cast<size_t>(i)].driven ? force : 0, i);
    vehicle_->setBrake(brakeImpulse, i);
  }
}

void CarController::ApplyRollingResistance(float dt) {
  // Bullet's wheels roll forever.
  if (rollingResistance <= 0 || wheelsOnGround() == 0) return;
  btRigidBody* body = rb_->bulletBody();
  const btVector3 fwd = vehicle_->getForwardVector();
  const float v = body->getLinearVelocity().dot(fwd);
  const float mass = 1 / body->getInvMass();
  const float dv = std::min(std::abs(v), rollingResistance * kGravity * dt);
  body->applyCentralImpulse(fwd * (v > 0 ? -dv : dv) * mass);
}

void CarController::LateUpdate() { PlaceWheelVisuals(); }

void CarController::PlaceWheelVisuals() {
  if (!vehicle_) return;
  Transform& car = transform();
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const WheelSetup& w = wheels[static_cast<size_t>(i)];
    if (w.visual == nullptr) continue;
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    const glm::vec3 local = w.position - glm::vec3(0, info.m_raycastInfo.m_suspensionLength, 0);
    const glm::quat turn = glm::angleAxis(info.m_steering, glm::vec3(0, 1, 0)) *
                           glm::angleAxis(info.m_rotation, glm::vec3(1, 0, 0));
    Transform& visual = w.visual->transform();
    // A wheel hung under the car, as the car template builds it, is placed without a trip
    // through world space.
    if (visual.parent() == &car) {
      visual.SetLocalPosition(local);
      visual.SetLocalRotation(turn);
    } else {
      visual.SetPositionAndRotation(car.TransformPoint(local), car.rotation() * turn);
    }
  }
}

void CarController::OnCollisionEnter(const Collision& collision) {
  if (!processDamage || collision.contacts.empty()) return;
  if (!collision.object || ((damageLayers >> collision.object->layer()) & 1u) == 0) return;
  const glm::vec3 v = collision.relativeVelocity;
  if (glm::length(v) < minRelativeSpeed) return;
  const ContactPoint& first = collision.contacts[0];
  // Head-on counts fully, a landing on the wheels' axis not at all.
  damage = std::abs(glm::dot(v, first.normal)) * (1 - std::abs(glm::dot(transform().up(), first.normal)));
  if (damage >= minDamageForEffect && collisionEffect)
    Instantiate(*collisionEffect, first.point, glm::quat(1, 0, 0, 0));
}

float CarController::speed() const { return rb_ != nullptr ? glm::dot(rb_->velocity(), forward()) : 0; }

glm::vec3 CarController::forward() const { return transform().forward(); }

int CarController::wheelsOnGround() const {
  int n = 0;
  if (vehicle_)
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
  return n;
}

float CarController::steerAngle() const { return appliedSteer_ / Deg2Rad; }

float CarController::wheelbase() const {
  float front = wheels[0].position.z, rear = wheels[0].position.z;
  for (const WheelSetup& w : wheels) front = std::max(front, w.position.z), rear = std::min(rear, w.position.z);
  return front - rear;
}

}  // namespace engine
