/*
 * Drives a simulated body whether or not Bullet currently holds it. Reads and writes of velocity
 * go to the Bullet body while it is in the world and not kinematic, and to stored fields
 * otherwise. Forces follow the same split: with a body they go straight to Bullet, without one
 * they collect as pending sums or change the stored velocity. Position and rotation belong to the
 * object's transform. Changes that affect how the body is built, such as its centre of mass or
 * kinematic state, are stored first and then passed to the world.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::Rigidbody() { ListIn<Rigidbody>(); }

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(*this, false);
  // The colliders may outlive us (the world went first): they must not point back.
  for (Collider* c : parts_) c->body_ = nullptr;
  for (Collider* c : triggers_) c->body_ = nullptr;
}

void Rigidbody::OnEnable() {
  if (world_) return;
  // Joins the current world only if it runs in this object's own engine; otherwise the body stays
  // unregistered and works from its stored fields.
  if (PhysicsWorld* w = PhysicsWorld::Current(); w && &w->engine() == &engine()) w->Register(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(*this, true);
}

// Unlike live(), this also returns the body while it is kinematic or out of the world.
btRigidBody* Rigidbody::bulletBody() const { return unit_ ? unit_->rigid() : nullptr; }

// Null means "use the stored fields", so each caller has to handle both cases.
btRigidBody* Rigidbody::live() const {
  return world_ && !kinematic_ && unit_ && unit_->inWorld ? unit_->rigid() : nullptr;
}

// For the calls that push the body: the parameters go in before the force does.
btRigidBody* Rigidbody::driven() {
  btRigidBody* b = live();
  if (b) world_->ApplyParams(*this, false);
  return b;
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  if (btRigidBody* b = live()) {
    velocity_ = ToGlm(b->getLinearVelocity());
    angularVelocity_ = ToGlm(b->getAngularVelocity());
  }
  kinematic_ = kinematic;
  // A body that turns dynamic starts from what was set on it while kinematic.
  if (kinematic) velocity_ = angularVelocity_ = glm::vec3(0.0f);
  if (world_) world_->SwitchKinematic(*this);
}

glm::vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = live()) return ToGlm(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
  if (btRigidBody* b = live()) {
    b->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a sleeping Bullet body, so without this it would stay
    // still.
    b->activate(true);
  } else {
    velocity_ = v;
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = live()) return ToGlm(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
  if (btRigidBody* b = live()) {
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
  } else {
    angularVelocity_ = w;
  }
}

glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 worldPoint) const {
  // Spin adds w x r: turning at (0, 2, 0), a point 1 along x from the centre of mass gains (0, 0,
  // -2).
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

namespace {

// The floor keeps the division by mass in AddForce finite when mass is zero.
float SafeMass(float m) { return std::max(m, 1e-4f); }

glm::vec3 Factor(glm::bvec3 frozen) {
  return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

// The world inertia tensor times w: the torque that gives angular acceleration w.
btVector3 InertiaTimes(const btRigidBody& b, const btVector3& w) {
  const btMatrix3x3& inv = b.getInvInertiaTensorWorld();
  // An inverse tensor that is nearly singular cannot be inverted, so no torque is given.
  if (btFabs(inv.determinant()) < 1e-12f) return btVector3(0, 0, 0);
  return inv.inverse() * w;
}

}  // namespace

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody* b = driven();
  switch (mode) {
    case ForceMode::Force:
      if (b) b->applyCentralForce(ToBt(force));
      else pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      if (b) b->applyCentralForce(ToBt(force * SafeMass(mass)));
      else pendingForce_ += force * SafeMass(mass);
      break;
    case ForceMode::Impulse:
      if (b) b->applyCentralImpulse(ToBt(force));
      else velocity_ += force * Factor(freezePosition) / SafeMass(mass);
      break;
    case ForceMode::VelocityChange:
      // Bullet applies the linear factor to forces and impulses but not to a velocity set
      // directly, so frozen axes are masked here.
      if (b) b->setLinearVelocity(b->getLinearVelocity() + ToBt(force) * b->getLinearFactor());
      else velocity_ += force * Factor(freezePosition);
      break;
  }
  if (b) b->activate(true);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody* b = driven();
  if (!b) {
    // No inertia without a body yet: torques wait, spins apply to the velocity.
    if (mode == ForceMode::Force) pendingTorque_ += torque;
    if (mode == ForceMode::VelocityChange) angularVelocity_ += torque * Factor(freezeRotation);
    return;
  }
  switch (mode) {
    case ForceMode::Force: b->applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: b->applyTorque(InertiaTimes(*b, ToBt(torque))); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque) * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody* b = driven();
  if (!b) {
    // Without a body the point is not used: the force acts as if through the centre.
    AddForce(force, mode);
    return;
  }
  // Bullet expects the offset from the centre of mass in world axes, not a world point.
  btVector3 arm = ToBt(worldPoint) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b->applyForce(ToBt(force), arm); break;
    case ForceMode::Acceleration: b->applyForce(ToBt(force * SafeMass(mass)), arm); break;
    case ForceMode::Impulse: b->applyImpulse(ToBt(force), arm); break;
    case ForceMode::VelocityChange: b->applyImpulse(ToBt(force * SafeMass(mass)), arm); break;
  }
  b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  glm::vec3 at = this->position();
  float distance = glm::length(at - position);
  float share = 1;
  if (radius > 0) {
    // Written as a negation so that a NaN distance also leaves. A radius of zero or less skips the
    // falloff and pushes at full force from anywhere.
    if (!(distance < radius)) return;
    // Linear falloff: at distance 4 of radius 10 the share is 0.6, so a force of 500 pushes with
    // 300.
    share = 1 - distance / radius;
  }
  // Lowering the source tilts the push upwards; the falloff above still uses the true position.
  glm::vec3 away = at - (position - glm::vec3(0, upwardsModifier, 0));
  float len = glm::length(away);
  glm::vec3 dir = len > 1e-6f ? away / len : glm::vec3(0, 1, 0);
  AddForce(dir * (force * share), mode);
}

glm::vec3 Rigidbody::centerOfMass() const {
  if (customCenterOfMass_) return *customCenterOfMass_;
  glm::vec3 s = transform().lossyScale();
  // comFrame_ already includes the scale, so it is divided out: 1 at scale 2 gives 0.5. A zero
  // scale gives 0 on that axis.
  return glm::vec3(s.x != 0 ? comFrame_.x / s.x : 0, s.y != 0 ? comFrame_.y / s.y : 0,
                   s.z != 0 ? comFrame_.z / s.z : 0);
}

void Rigidbody::SetCenterOfMass(glm::vec3 local) {
  customCenterOfMass_ = local;
  if (world_) world_->RebuildBody(*this);
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_.reset();
  if (world_) world_->RebuildBody(*this);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  // Bullet's pose counts only while it is not stale; otherwise the centre is worked out from the
  // transform.
  if (world_ && unit_ && unit_->inWorld && !unit_->poseStale) return ToGlm(unit_->rigid()->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * comFrame_;
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::MovePosition(glm::vec3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(glm::quat r) { transform().SetRotation(r); }

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = live();
  // False for a kinematic or unregistered body too, as live() is null then.
  return b && !b->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = live()) b->activate(true);
}

}  // namespace engine
