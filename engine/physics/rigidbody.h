#pragma once
// A body moved by physics (dynamic) or by code (kinematic). Its colliders are those on its
// object and below, down to the next Rigidbody. mass, drag, angularDrag, useGravity and the
// freeze flags are read at every step, and by the force functions.
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"

class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;
namespace physics_internal {
struct Unit;
}

class Rigidbody : public Component, private TransformWatcher {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1;            // kilograms
  float drag = 0;            // linear damping: velocity falls by e^(-drag) per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  glm::bvec3 freezePosition{false};  // world axes
  glm::bvec3 freezeRotation{false};

  // A kinematic body follows its transform (moved by code) and pushes dynamic bodies;
  // forces do not move it. Turning dynamic, it starts with the velocity last set on it
  // while kinematic (zero unless set).
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);

  // Of the centre of mass, world space.
  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 v);
  glm::vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(glm::vec3 w);
  // Velocity of the body at a world point.
  glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;

  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // A push away from position (lowered by upwardsModifier, so the push also lifts), full at
  // the centre and falling linearly to nothing at radius, measured to this body's position;
  // nothing at radius or beyond. A radius of 0 or less pushes fully at any distance.
  void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // In the object's local space. By default the volume-weighted centre of its colliders;
  // a car lowers it to stay on its wheels.
  glm::vec3 centerOfMass() const;
  void SetCenterOfMass(glm::vec3 local);
  void ResetCenterOfMass();
  glm::vec3 worldCenterOfMass() const;

  // The object's world pose.
  glm::vec3 position() const;
  glm::quat rotation() const;
  // Moves the object; a kinematic body travels there over the next step, pushing what is
  // in the way, a dynamic one is put there.
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);

  bool IsSleeping() const;
  void WakeUp();

  // The Bullet body, from the first enable until the component is destroyed; in the world
  // only while enabled. For the vehicle package.
  btRigidBody* bulletBody() const;
  bool inWorld() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  btRigidBody* live() const;  // the Bullet body while it is in a world and dynamic
  btRigidBody* driven();      // the same, with this step's mass and freeze flags given to it
  void TransformChanged(Transform&) override;

  PhysicsWorld* world_ = nullptr;  // set while it is in a world
  std::unique_ptr<physics_internal::Unit> unit_;
  std::vector<Collider*> parts_;     // solid colliders, by child index of the compound
  std::vector<Collider*> triggers_;  // trigger colliders that follow it
  bool kinematic_ = false;
  bool queued_ = false;  // in the world's list of moved bodies
  bool moved_ = false;   // its transform changed since its pose was pushed
  std::optional<glm::vec3> customCenterOfMass_;
  glm::vec3 comFrame_{0.0f};  // centre of mass in the unscaled body frame
  // Velocities while there is no dynamic Bullet body, and forces waiting for one.
  glm::vec3 velocity_{0.0f}, angularVelocity_{0.0f};
  glm::vec3 pendingForce_{0.0f}, pendingTorque_{0.0f};
  // The values last given to Bullet, to notice edits.
  float appliedMass_ = -1, appliedDrag_ = -1, appliedAngularDrag_ = -1;
  bool appliedGravity_ = true;
  glm::bvec3 appliedFreezePosition_{false}, appliedFreezeRotation_{false};
};

}  // namespace engine
