// Keeping Bullet in step with the scene: what code moved goes to Bullet before each step
// and each query; after the step the dynamic bodies go back to their transforms.
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using namespace physics_internal;

void PhysicsWorld::PushBodyPose(Rigidbody& rb) {
  Unit& u = *rb.unit_;
  btRigidBody* b = u.rigid();
  const Transform& t = rb.transform();
  const glm::quat rot = t.rotation();
  const btTransform pose = Pose(t.position() + rot * rb.comFrame_, rot);
  u.motion->target = pose;
  b->setWorldTransform(pose);
  // A kinematic body travels from where it was, so Bullet gives it the velocity to push
  // others; a fresh one, or a dynamic one, is simply put there.
  if (!rb.kinematic_ || u.fresh) b->setInterpolationWorldTransform(pose);
  if (!rb.kinematic_) b->activate(true);
  if (u.inWorld) world_->updateSingleAabb(b);
  u.poseKey = ChainKey(t);
}

void PhysicsWorld::PushSoloPose(Collider& c) {
  Unit& u = *c.solo_;
  const Transform& t = c.transform();
  u.poseKey = ChainKey(t);
  if (!u.object) return;
  const glm::quat rot = t.rotation();
  u.object->setWorldTransform(Pose(t.position() + rot * u.offset, rot));
  if (!u.inWorld) return;
  world_->updateSingleAabb(u.object.get());
  if (!u.body) WakeTouching(u.object.get());  // a static object moved under sleeping bodies
}

// ---- keeping Bullet in step with the scene ----

void PhysicsWorld::SyncTransforms() {
  if (stepping_) return;
  if (uint64_t rev = Physics::layerCollisionRevision(); rev != matrixRevision_) {
    matrixRevision_ = rev;
    for (Rigidbody* rb : bodies_) ReaddUnit(*rb->unit_);
    for (Collider* c : solos_) ReaddUnit(*c->solo_);
  }
  // Copies: a collider that moved to another body changes these lists.
  scratchBodies_.assign(bodies_.begin(), bodies_.end());
  for (Rigidbody* rb : scratchBodies_)
    if (rb->world_ == this) SyncBody(*rb);
  scratchSolos_.assign(solos_.begin(), solos_.end());
  for (Collider* c : scratchSolos_)
    if (c->world_ == this && c->solo_) SyncSolo(*c);
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
  Unit& u = *rb.unit_;
  const Transform& t = rb.transform();
  bool rebuild = false;
  std::vector<Collider*> left;
  for (Collider* c : rb.parts_) {
    bool under = false;
    const uint64_t key = LocalKey(c->transform(), t, under);
    if (!under) left.push_back(c);
    else if (key != c->localKey_ || c->ShapeChanged()) rebuild = true;
  }
  for (Collider* c : left) {
    Detach(*c, false);
    Attach(*c);
    rebuild = true;
  }
  // Its own scale can only have changed with its chain.
  if (!rebuild && ChainKey(t) != u.poseKey) {
    if (t.lossyScale() != u.bakedScale) rebuild = true;
    else PushBodyPose(rb);
  }
  if (rebuild) RebuildBody(rb);
  ApplyParams(rb, false);
  if (rb.object().layer() != u.layer) ReaddUnit(u);
}

void PhysicsWorld::SyncSolo(Collider& c) {
  Unit& u = *c.solo_;
  const Transform& t = c.transform();
  bool rebuild = c.ShapeChanged();
  if (ChainKey(t) != u.poseKey) {
    // Moved under another parent: it may belong to another body now.
    if (NearestBody(c) != c.body_) {
      Detach(c);
      Attach(c);
      return;
    }
    if (t.lossyScale() != u.bakedScale) rebuild = true;
    else PushSoloPose(c);
  }
  if (rebuild) {
    RemoveUnit(u);
    c.solo_.reset();
    BuildSolo(c);
    return;
  }
  if (u.object && c.object().layer() != u.layer) ReaddUnit(u);
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0)) return;
  SyncTransforms();
  stepping_ = true;
  world_->stepSimulation(dt, 1, dt);
  stepping_ = false;
  for (Rigidbody* rb : bodies_) rb->unit_->fresh = false;
  WriteBack();
  CollectContacts();
  DispatchContacts();
}

void PhysicsWorld::PreTick(btDynamicsWorld* world, float) {
  static_cast<PhysicsWorld*>(world->getWorldUserInfo())->RecordVelocities();
}

void PhysicsWorld::RecordVelocities() {
  for (Rigidbody* rb : bodies_) {
    Unit& u = *rb->unit_;
    const btRigidBody* b = u.rigid();
    u.preLinear = ToGlm(b->getLinearVelocity());
    u.preAngular = ToGlm(b->getAngularVelocity());
    u.preCenter = ToGlm(b->getCenterOfMassPosition());
    u.wasActive = b->isActive();
  }
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* rb : bodies_) {
    Unit& u = *rb->unit_;
    btRigidBody* b = u.rigid();
    if (rb->kinematic_ || (!u.wasActive && !b->isActive())) continue;
    const btTransform& x = b->getWorldTransform();
    const glm::quat rot = glm::normalize(ToGlm(x.getRotation()));
    Transform& t = rb->transform();
    t.SetPosition(ToGlm(x.getOrigin()) - rot * rb->comFrame_);
    t.SetRotation(rot);
    u.poseKey = ChainKey(t);
    u.motion->target = x;
  }
}

}  // namespace engine
