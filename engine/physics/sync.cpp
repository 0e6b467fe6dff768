// Keeping Bullet in step with the scene: what code moved goes to Bullet before each step
// and each query; after the step the dynamic bodies go back to their transforms.
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_batch.h"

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
  if (!rb.kinematic_ || u.fresh || u.hollow) b->setInterpolationWorldTransform(pose);
  if (!rb.kinematic_) b->activate(true);
  // A hollow kinematic body pairs with nothing: its bounds may stay where they were.
  if (u.inWorld && !(rb.kinematic_ && u.hollow)) PushBounds(u);
  rb.moved_ = false;
  u.poseStale = false;
  u.stillSaves = 0;
}

void PhysicsWorld::PushSoloPose(Collider& c) {
  Unit& u = *c.solo_;
  const Transform& t = c.transform();
  if (!u.object) return;
  const glm::quat rot = t.rotation();
  u.object->setWorldTransform(Pose(t.position() + rot * u.offset, rot));
  if (!u.inWorld) return;
  PushBounds(u);
  if (!u.body) WakeTouching(u.object.get());  // a static object moved under sleeping bodies
}

namespace {
constexpr btScalar kLooseBounds = 1.0f;  // metres of room to move: a traffic car retells them every few steps
}  // namespace

void PhysicsWorld::PushBounds(Unit& u) {
  btCollisionObject* o = u.object.get();
  // Bullet bounds dynamic bodies itself, every step; static objects rarely move.
  if (!u.body || !o->isStaticOrKinematicObject()) {
    world_->updateSingleAabb(o);
    return;
  }
  btVector3 low, high;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), low, high);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  low -= threshold;
  high += threshold;
  if (u.loose && u.looseMin.x() <= low.x() && u.looseMin.y() <= low.y() && u.looseMin.z() <= low.z() &&
      high.x() <= u.looseMax.x() && high.y() <= u.looseMax.y() && high.z() <= u.looseMax.z())
    return;
  const btVector3 room(kLooseBounds, kLooseBounds, kLooseBounds);
  u.looseMin = low - room;
  u.looseMax = high + room;
  u.loose = true;
  world_->getBroadphase()->setAabb(o->getBroadphaseHandle(), u.looseMin, u.looseMax, dispatcher_.get());
}

// ---- what moved ----

void Rigidbody::TransformChanged(Transform&) {
  if (world_ && world_->writingBack_ != this) world_->Moved(*this);
}

void Collider::TransformChanged(Transform&) {
  if (world_) world_->Moved(*this);
}

void PhysicsWorld::Moved(Rigidbody& rb) {
  if (Unit* u = rb.unit_.get(); u && u->hollow && rb.kinematic_ && u->inWorld) {
    u->poseStale = true;
    return;
  }
  rb.moved_ = true;
  if (rb.queued_) return;
  rb.queued_ = true;
  movedBodies_.push_back(&rb);
}

void PhysicsWorld::Moved(Collider& c) {
  if (c.queued_) return;
  c.queued_ = true;
  movedColliders_.push_back(&c);
}

void PhysicsWorld::Unqueue(Rigidbody& rb) {
  if (!rb.queued_) return;
  rb.queued_ = false;
  std::erase(movedBodies_, &rb);
}

void PhysicsWorld::Unqueue(Collider& c) {
  if (!c.queued_) return;
  c.queued_ = false;
  std::erase(movedColliders_, &c);
}

// ---- keeping Bullet in step with the scene ----

void PhysicsWorld::Sync(bool step) {
  if (stepping_) return;
  if (uint64_t rev = Physics::layerCollisionRevision(); rev != matrixRevision_) {
    matrixRevision_ = rev;
    for (Rigidbody* rb : bodies_) ReaddUnit(*rb->unit_);
    for (Collider* c : solos_) ReaddUnit(*c->solo_);
    for (StaticBatch* b : batches_)
      for (auto& u : b->units_) ReaddUnit(*u);
  }
  SyncMoved();
  // A batch's grid serves its queries and its contacts alike.
  for (Unit* u : staleBatches_) {
    u->grid.Build(*static_cast<btCompoundShape*>(u->shape.get()));
    u->indexStale = false;
  }
  staleBatches_.clear();
  if (!step) return;
  // Fields nobody tells us of: shapes and body parameters (moves and layers are told).
  // Batches are left out: their members are many and are not meant to change.
  scratchBodies_.assign(bodies_.begin(), bodies_.end());
  for (Rigidbody* rb : scratchBodies_)
    if (rb->world_ == this) SyncFields(*rb);
  scratchSolos_.assign(solos_.begin(), solos_.end());
  for (Collider* c : scratchSolos_)
    if (c->world_ == this && c->solo_ && c->ShapeChanged()) SyncSolo(*c, false);
}

void PhysicsWorld::SyncFields(Rigidbody& rb) {
  for (Collider* c : rb.parts_)
    if (c->ShapeChanged()) {
      RebuildBody(rb);
      break;
    }
  // A kinematic body's parameters wait until it turns dynamic.
  if (!rb.kinematic_) ApplyParams(rb, false);
}

void PhysicsWorld::SyncMoved() {
  // Pushing may move colliders between bodies, which tells us of more moves: go until none.
  while (!movedColliders_.empty() || !movedBodies_.empty()) {
    scratchSolos_.swap(movedColliders_);
    movedColliders_.clear();
    for (Collider* c : scratchSolos_) {
      if (!c->queued_) continue;  // left the world meanwhile
      c->queued_ = false;
      if (c->world_ != this) continue;
      c->transform().localToWorldMatrix();  // read: the next change is told again
      if (c->solo_) {
        SyncSolo(*c, true);
      } else if (c->batch_) {
        // Out and back in: it may belong to a body, another layer or another batch now.
        if (c->ShapeChanged() || c->object().layer() != c->batch_->layer || PoseKey(c->transform()) != c->localKey_) {
          Detach(*c, false);
          Attach(*c);
        }
      } else if (Rigidbody* rb = c->body_; rb && rb->world_ == this && !rb->queued_) {
        rb->queued_ = true;  // the body checks where its parts are
        movedBodies_.push_back(rb);
      }
    }
    scratchBodies_.swap(movedBodies_);
    movedBodies_.clear();
    for (Rigidbody* rb : scratchBodies_) {
      if (!rb->queued_) continue;
      rb->queued_ = false;
      rb->transform().localToWorldMatrix();
      if (rb->world_ == this) SyncBody(*rb);
    }
  }
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
  Unit& u = *rb.unit_;
  const Transform& t = rb.transform();
  bool rebuild = false;
  bool anyLeft = false;
  for (Collider* c : rb.parts_) {
    bool under = false;
    const uint64_t key = LocalKey(c->transform(), t, under);
    if (!under) anyLeft = true;
    else if (key != c->localKey_ || c->ShapeChanged()) rebuild = true;
  }
  if (anyLeft) {
    std::vector<Collider*> left;
    for (Collider* c : rb.parts_) {
      bool under = false;
      LocalKey(c->transform(), t, under);
      if (!under) left.push_back(c);
    }
    for (Collider* c : left) {
      Detach(*c, false);
      Attach(*c);
    }
    rebuild = true;
  }
  if (!rebuild && rb.moved_) {
    if (t.lossyScale() != u.bakedScale) rebuild = true;
    else PushBodyPose(rb);
  }
  if (rebuild) RebuildBody(rb);
  ApplyParams(rb, false);
  if (rb.object().layer() != u.layer || RayLayers(u) != u.rayLayers) ReaddUnit(u);
}

void PhysicsWorld::SyncSolo(Collider& c, bool moved) {
  Unit& u = *c.solo_;
  const Transform& t = c.transform();
  bool rebuild = c.ShapeChanged();
  if (moved) {
    // Under another parent it may belong to a body or a batch now.
    if (const uint64_t key = ParentsKey(t); key != c.parentsKey_) {
      c.parentsKey_ = key;
      if (NearestBody(c) != c.body_ || (Batchable(c) && NearestBatch(c))) {
        Detach(c);
        Attach(c);
        return;
      }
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
  Sync(true);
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
    if (u.hollow && rb->kinematic_) continue;  // nothing of it can touch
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
    writingBack_ = rb;
    t.SetPosition(ToGlm(x.getOrigin()) - rot * rb->comFrame_);
    t.SetRotation(rot);
    writingBack_ = nullptr;
    t.localToWorldMatrix();  // read: a move by code after this is told again
    u.motion->target = x;
  }
}

}  // namespace engine
