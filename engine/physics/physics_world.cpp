/*
 * Mirrors scene physics components into a Bullet world. A Rigidbody becomes one compound made of
 * its solid colliders; a trigger gets an object of its own that follows its body; a collider
 * without a body becomes a static object or a child of a static batch's compound. Register, Attach
 * and AddBatch bring components in, Unregister, Detach and RemoveBatch take them out, and a
 * collider changes owner by being detached and attached again. AddUnit and RemoveUnit are where
 * Bullet objects enter and leave, so a new shape or a switch of kinematic mode goes through both.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/batch_collision.h"
#include "engine/physics/broadphase.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_batch.h"
#include "engine/physics/step_world.h"

namespace engine {

using namespace physics_internal;

namespace {

// The newest world is the current one. A destroyed world is erased wherever it stands in the list,
// so an older one still alive becomes current again.
std::vector<PhysicsWorld*>& Worlds() {
  static std::vector<PhysicsWorld*> worlds;  // in order of construction
  return worlds;
}

enum class Kind { Static, Kinematic, Dynamic };

// The kind follows the body, not the object's Bullet flags: a trigger riding on a dynamic body
// counts as Dynamic although BuildSolo flags it kinematic. Batches and colliders without a body
// are Static.
Kind KindOf(const Unit& u) {
  if (!u.body) return Kind::Static;
  return u.body->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
}

bool IsTrigger(const Unit& u) { return u.collider && u.collider->isTrigger(); }

int LayerOf(const Unit& u) {
  if (u.batch) return u.layer;  // all its members are on it
  return u.collider ? u.collider->object().layer() : u.body->object().layer();
}


float SafeMass(float m) { return std::max(m, 1e-4f); }

// Bullet multiplies forces and impulses by this axis by axis: 0 freezes an axis, 1 leaves it free.
btVector3 Factor(glm::bvec3 frozen) {
  return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

// Velocity falls by e^(-drag) per second; Bullet scales it by (1 - damping)^dt.
float Damping(float drag) { return 1 - std::exp(-std::max(drag, 0.0f)); }

}  // namespace

namespace physics_internal {

// Which pairs Bullet looks at: the collision matrix both ways, never two parts of one body,
// never two static objects, and between static and kinematic objects only for triggers
// (solid ones would only cost time: neither moves the other).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    // Group and mask were set by AddUnit: the bit of the object's layer, and the layers it
    // collided with at that time.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const Unit* ua = UnitOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const Unit* ub = UnitOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!ua || !ub) return true;  // someone else's object (the vehicle package's)
    // Covers a body's compound with its triggers, and two triggers of one body. The null test
    // matters: two static objects both have a null body and must not count as one body.
    if (ua->body && ua->body == ub->body) return false;
    // A compound without children still stands in Bullet while its body is dynamic; it can touch
    // nothing, so it gets no pairs.
    if ((ua->hollow && !ua->collider) || (ub->hollow && !ub->collider)) return false;
    Kind ka = KindOf(*ua), kb = KindOf(*ub);
    if (ka == Kind::Static && kb == Kind::Static) return false;
    if (ka == Kind::Dynamic || kb == Kind::Dynamic) return true;
    // What is left is kinematic against static or against kinematic, where only a trigger has
    // anything to report.
    return IsTrigger(*ua) || IsTrigger(*ub);
  }
};

}  // namespace physics_internal

// ---- the world ----

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  // Bullet's pools are 4096 of each, nearly 4 MB written through at once; a long chase of
  // the largest town has used under a hundred. Past the pool Bullet allocates as it goes.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  physics_internal::BatchCollision::Register(*dispatcher_, *config_, batchCollisions_);
  broadphase_ = std::make_unique<Broadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btVector3(0, -9.81f, 0));
  // The solver's work grows with contacts times rounds: a pile of police cars around the robber
  // settles in six, and most steps stop sooner, once a round changes the impulses by little.
  btContactSolverInfo& solver = world_->getSolverInfo();
  solver.m_numIterations = 6;
  solver.m_leastSquaresResidualThreshold = 1e-3f;
  filter_ = std::make_unique<PairFilter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // The last argument makes the callback run before each of Bullet's internal steps instead of
  // after it.
  world_->setInternalTickCallback(&PhysicsWorld::PreTick, this, true);
  // Static objects change their bounds only when we move them.
  world_->setForceUpdateAllAabbs(false);
  // The masks handed to Bullet are copies of the matrix; this records the state of it they start
  // from.
  matrixRevision_ = Physics::layerCollisionRevision();
  stepHook_ = engine.OnStep(FrameStep::PhysicsStep, [this] { Step(Time::fixedDeltaTime); });
  Worlds().push_back(this);
}

// Bodies' parts, solos and batch members are walked separately. Triggers need no loop of their
// own, since Attach puts them in solos_ too. The colliders' body_ and the bodies' lists stay as
// they are.
PhysicsWorld::~PhysicsWorld() {
  // The hook holds a bare this, so it must be gone before anything is taken apart.
  stepHook_.Cancel();
  // The components outlive us: they keep their Bullet objects, out of any world.
  for (Rigidbody* rb : bodies_) {
    RemoveUnit(*rb->unit_);
    rb->transform().RemoveWatcher(*rb);
    rb->queued_ = false;
    for (Collider* c : rb->parts_) {
      c->transform().RemoveWatcher(*c);
      c->world_ = nullptr;
      c->queued_ = false;
    }
    rb->world_ = nullptr;
  }
  for (Collider* c : solos_) {
    RemoveUnit(*c->solo_);
    c->transform().RemoveWatcher(*c);
    c->world_ = nullptr;
    c->queued_ = false;
  }
  for (StaticBatch* b : batches_) {
    for (auto& u : b->units_) {
      RemoveUnit(*u);
      for (Collider* c : u->members) {
        c->transform().RemoveWatcher(*c);
        c->world_ = nullptr;
        // Unlike a solo, a member cannot keep its Bullet object: the batch's units are destroyed
        // just below, and the pointer would dangle.
        c->batch_ = nullptr;
        c->queued_ = false;
      }
    }
    b->units_.clear();
    b->world_ = nullptr;
  }
  // The world goes before the dispatcher, broadphase, solver, configuration and filter, which it
  // uses through raw pointers.
  world_.reset();
  filter_.reset();
  std::erase(Worlds(), this);
}

PhysicsWorld* PhysicsWorld::Current() { return Worlds().empty() ? nullptr : Worlds().back(); }

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(world_->getGravity()); }

void PhysicsWorld::SetGravity(glm::vec3 g) {
  world_->setGravity(ToBt(g));
  // Bullet passes a new gravity on only to active bodies in its world; this loop also reaches
  // sleeping and parked ones. It does not wake the sleepers.
  for (Rigidbody* rb : bodies_)
    if (rb->useGravity) rb->unit_->rigid()->setGravity(ToBt(g));
}

btDynamicsWorld& PhysicsWorld::bulletWorld() { return *world_; }

int PhysicsWorld::objectCount() const { return world_->getNumCollisionObjects(); }

// index is the child index Bullet reports with a contact. It is ignored for an object with a
// single collider. For a compound it indexes the members or parts_, which are kept in the order of
// the children; an index outside the list, such as -1, gives null.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int index) {
  const Unit* u = UnitOf(o);
  if (!u) return nullptr;
  if (u->collider) return u->collider;
  if (u->batch)
    return index >= 0 && static_cast<size_t>(index) < u->members.size() ? u->members[static_cast<size_t>(index)] : nullptr;
  if (!u->body) return nullptr;
  const auto& parts = u->body->parts_;
  return index >= 0 && static_cast<size_t>(index) < parts.size() ? parts[static_cast<size_t>(index)] : nullptr;
}

// ---- registration ----

Rigidbody* PhysicsWorld::NearestBody(const Collider& c) const {
  if (!c.CanMove()) return nullptr;
  // The search starts at the collider's own object. A body not registered with this world is
  // passed over, and the next one further up takes the collider.
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->world_ == this) return rb;
  return nullptr;
}

// Reads body_, so Attach calls it only after setting that. Mesh colliders cannot move and so stay
// out of batches.
bool PhysicsWorld::Batchable(const Collider& c) { return !c.trigger_ && c.body_ == nullptr && c.CanMove(); }

StaticBatch* PhysicsWorld::NearestBatch(const Collider& c) const {
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* b = dynamic_cast<StaticBatch*>(comp.get()); b && b->world_ == this) return b;
  return nullptr;
}

void PhysicsWorld::Register(Rigidbody& rb) {
  // Set before the colliders are looked at, because NearestBody passes over bodies that are not in
  // this world.
  rb.world_ = this;
  bodies_.push_back(&rb);
  rb.transform().AddWatcher(rb);
  rb.moved_ = false;
  if (!rb.unit_) CreateBody(rb);
  // Colliders below that were static, or belonged to a body above, are ours now.
  for (Collider* c : rb.object().GetComponentsInChildren<Collider>()) {
    // Colliders with another registered body between them and this one stay with that body.
    if (c->world_ != this || c->body_ == &rb || NearestBody(*c) != &rb) continue;
    Detach(*c);
    // No rebuild for each: the single RebuildBody below takes them all in, so ten colliders make
    // one new compound instead of ten.
    Attach(*c, false);
  }
  // The freeze factors must be in place before ApplyMode hands over pending forces, because Bullet
  // scales a force by them as it is applied.
  ApplyParams(rb, true);
  ApplyMode(rb);
  rb.unit_->fresh = true;
  // Applies the mass once more, now with the inertia of the real shape. The unit is not in the
  // world yet, so RebuildBody leaves adding it to the next line.
  RebuildBody(rb);
  AddUnit(*rb.unit_);
}

void PhysicsWorld::Unregister(Rigidbody& rb, bool reattachColliders) {
  Unit& u = *rb.unit_;
  // Bullet holds the live velocities of a dynamic body; they are saved so that ApplyMode can
  // restore them when the body registers again. A kinematic body keeps the values already stored.
  if (btRigidBody* b = u.rigid(); u.inWorld && !rb.kinematic_) {
    rb.velocity_ = ToGlm(b->getLinearVelocity());
    rb.angularVelocity_ = ToGlm(b->getAngularVelocity());
  }
  RemoveUnit(u);
  std::erase(bodies_, &rb);
  rb.transform().RemoveWatcher(rb);
  Unqueue(rb);
  // Must be null before the colliders are attached again, or NearestBody would find this body and
  // give them straight back.
  rb.world_ = nullptr;
  // A copy, because Detach erases from parts_ and triggers_ while the loop runs.
  std::vector<Collider*> colliders = rb.parts_;
  colliders.insert(colliders.end(), rb.triggers_.begin(), rb.triggers_.end());
  for (Collider* c : colliders) {
    Detach(*c, false);
    // Those that stay go to the next body up, or become static.
    if (reattachColliders && c->isActiveAndEnabled()) Attach(*c);
  }
}

// Puts the collider in one of three places: its body's compound, a batch's compound, or an object
// of its own. A trigger under a body is listed twice, in the body's triggers_ and in solos_.
void PhysicsWorld::Attach(Collider& c, bool rebuild) {
  c.world_ = this;
  c.transform().AddWatcher(c);
  // Builders set shape fields right after adding a collider: the next query sees them.
  Moved(c);
  c.parentsKey_ = ParentsKey(c.transform());
  Rigidbody* rb = NearestBody(c);
  c.body_ = rb;
  if (rb && !c.trigger_) {
    rb->parts_.push_back(&c);
    if (rebuild) RebuildBody(*rb);
    return;
  }
  if (Batchable(c))
    if (StaticBatch* b = NearestBatch(c)) {
      JoinBatch(c, *b);
      // JoinBatch leaves batch_ null when the collider has no shape. It then becomes a solo
      // without a Bullet object.
      if (c.batch_) return;
    }
  if (rb) rb->triggers_.push_back(&c);
  solos_.push_back(&c);
  BuildSolo(c);
}

void PhysicsWorld::Detach(Collider& c, bool rebuild) {
  c.transform().RemoveWatcher(c);
  Unqueue(c);
  if (c.batch_) LeaveBatch(c);
  if (c.solo_) {
    RemoveUnit(*c.solo_);
    c.solo_.reset();
    std::erase(solos_, &c);
  }
  Rigidbody* rb = c.body_;
  bool wasPart = rb && std::erase(rb->parts_, &c) > 0;
  if (rb) std::erase(rb->triggers_, &c);
  c.body_ = nullptr;
  c.world_ = nullptr;
  // Back in the world it enters whatever it touches anew.
  std::erase_if(touching_, [id = c.id_](const TouchingPair& t) { return t.key.low == id || t.key.high == id; });
  // Child i of the compound must stay parts_[i], as ColliderOf relies on it. With parts a, b, c
  // and a erased, child 1 is still b but parts_[1] is c, until the rebuild brings them in line.
  if (wasPart && rebuild && rb->world_ == this) RebuildBody(*rb);
}

// ---- static batches ----

void PhysicsWorld::AddBatch(StaticBatch& b) {
  // Set first, because NearestBatch passes over batches outside this world. Below, a collider that
  // already belongs to another batch stays there.
  b.world_ = this;
  batches_.push_back(&b);
  // Colliders already below that would belong to it now do.
  for (Collider* c : b.object().GetComponentsInChildren<Collider>())
    if (c->world_ == this && Batchable(*c) && c->batch_ == nullptr && NearestBatch(*c) == &b) {
      Detach(*c);
      Attach(*c);
    }
}

void PhysicsWorld::RemoveBatch(StaticBatch& b) {
  // Gathered into a list of their own: each Detach changes the unit's members, and the colliders
  // are needed again once the units are gone.
  std::vector<Collider*> members;
  for (auto& u : b.units_) members.insert(members.end(), u->members.begin(), u->members.end());
  for (Collider* c : members) Detach(*c, false);
  for (auto& u : b.units_) {
    RemoveUnit(*u);
    // staleBatches_ holds raw pointers, so a unit must leave it before it is destroyed.
    std::erase(staleBatches_, u.get());
  }
  b.units_.clear();
  std::erase(batches_, &b);
  b.world_ = nullptr;
  // Those that stay go to a batch further up, or get objects of their own.
  for (Collider* c : members)
    if (c->isActiveAndEnabled()) Attach(*c);
}

void PhysicsWorld::JoinBatch(Collider& c, StaticBatch& b) {
  const Transform& t = c.transform();
  const glm::vec3 scale = t.lossyScale();
  glm::vec3 offset(0.0f);
  std::unique_ptr<btCollisionShape> shape = c.MakeShape(scale, offset);
  c.ShapeMade();
  if (!shape) return;
  const int layer = c.object().layer();
  Unit* unit = nullptr;
  // One unit per layer, since a Bullet object has a single group and mask. A unit whose members
  // have all left stays in the list and is used again here.
  for (auto& u : b.units_)
    if (u->layer == layer) unit = u.get();
  if (!unit) {
    auto u = std::make_unique<Unit>();
    u->batch = &b;
    u->layer = layer;
    // No tree over its children: its grid finds them, for rays and contacts.
    u->shape = std::make_unique<btCompoundShape>(false);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(u->shape.get());
    o->setUserPointer(u.get());
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    u->object = std::move(o);
    unit = u.get();
    b.units_.push_back(std::move(u));
  }
  auto* compound = static_cast<btCompoundShape*>(unit->shape.get());
  const glm::quat rot = t.rotation();
  // The batch's object stays at the identity pose, so a child's pose is its pose in the world. A
  // collider at (10, 0, 0) turned 90 degrees about Y with offset (1, 0, 0) has its centre at (10,
  // 0, -1).
  compound->addChildShape(Pose(t.position() + rot * offset, rot), shape.get());
  c.batch_ = unit;
  // Taken before the push, so it equals the index of the child just added. Bullet's children,
  // members and parts must keep the same order.
  c.batchIndex_ = static_cast<int>(unit->members.size());
  c.localKey_ = PoseKey(t);
  unit->members.push_back(&c);
  unit->parts.push_back(std::move(shape));
  // Bullet's bounds pass skips sleeping static objects, so the compound's new bounds are handed
  // over here.
  if (unit->inWorld) world_->updateSingleAabb(unit->object.get());
  else AddUnit(*unit);
  MarkStale(*unit);
}

void PhysicsWorld::MarkStale(Unit& batch) {
  batch.grid.Clear();  // built again at the next sync, or by the first query to need it
  // The flag keeps a unit from being listed twice, however many colliders join or leave before the
  // list is worked off.
  if (batch.indexStale) return;
  batch.indexStale = true;
  staleBatches_.push_back(&batch);
}

void PhysicsWorld::LeaveBatch(Collider& c) {
  Unit& u = *c.batch_;
  const auto i = static_cast<size_t>(c.batchIndex_);
  // Bullet moves the last child into the gap; the lists follow it.
  static_cast<btCompoundShape*>(u.shape.get())->removeChildShapeByIndex(c.batchIndex_);
  // With four members and index 1 leaving, member 3 moves to place 1 and its batchIndex_ becomes
  // 1. If the last one leaves, it swaps with itself, which is why its own index is reset to -1
  // only afterwards.
  std::swap(u.members[i], u.members.back());
  std::swap(u.parts[i], u.parts.back());
  u.members[i]->batchIndex_ = c.batchIndex_;
  u.members.pop_back();
  u.parts.pop_back();
  c.batch_ = nullptr;
  c.batchIndex_ = -1;
  MarkStale(u);
  if (u.members.empty()) RemoveUnit(u);
  else if (u.inWorld) WakeTouching(u.object.get());  // what rested on it must fall
}

// ---- Bullet objects ----

void PhysicsWorld::AddUnit(Unit& u) {
  // A solo without a shape has no object and stays out of the world.
  if (u.inWorld || !u.object) return;
  u.layer = LayerOf(u);
  u.rayLayers = RayLayers(u);
  if (u.hollow && !u.collider && u.body && u.body->isKinematic()) {
    // Joined, but kept out of Bullet: its passes over the moving bodies would only visit it.
    u.inWorld = u.parked = true;
    return;
  }
  // Layer 3 gives the group bit 8. Bullet keeps group and mask until the object is added again.
  const int group = static_cast<int>(1u << u.layer);
  const int mask = static_cast<int>(Physics::CollisionMask(u.layer));
  if (btRigidBody* b = u.rigid()) world_->addRigidBody(b, group, mask);
  else world_->addCollisionObject(u.object.get(), group, mask);
  u.inWorld = true;
  // The state is forced because Bullet ignores setActivationState on an object marked
  // DISABLE_DEACTIVATION, as a body that was kinematic until now is. Static objects sleep so that
  // the bounds pass skips them; kinematic ones and triggers on bodies stay awake because they are
  // moved from outside the simulation.
  switch (KindOf(u)) {
    case Kind::Static: u.object->forceActivationState(ISLAND_SLEEPING); break;
    case Kind::Kinematic: u.object->forceActivationState(DISABLE_DEACTIVATION); break;
    case Kind::Dynamic:
      if (u.collider) {
        u.object->forceActivationState(DISABLE_DEACTIVATION);  // a trigger riding on the body
      } else {
        u.object->forceActivationState(ACTIVE_TAG);
        u.object->setDeactivationTime(0);
      }
      break;
  }
  // Adding gave the broadphase the object's own bounds, so loose ones from an earlier stay no
  // longer hold.
  u.loose = false;
  PushBounds(u);
}

// Rays go by the layers of the parts, contacts by the layer of the body alone. Parts on layers 0
// and 8 give 1 | 256 = 257; a body without parts gives 0, which no ray mask matches.
uint32_t PhysicsWorld::RayLayers(const Unit& u) {
  if (u.batch || u.collider) return 1u << LayerOf(u);
  // A body's parts may stand on other layers than the body.
  uint32_t layers = 0;
  for (const Collider* c : u.body->parts_) layers |= 1u << c->object().layer();
  return layers;
}

void PhysicsWorld::RemoveUnit(Unit& u) {
  if (!u.inWorld) return;
  // A parked unit was never handed to Bullet, so only the flags change.
  if (u.parked) {
    u.inWorld = u.parked = false;
    return;
  }
  // Must come before the removal, which drops the object's manifolds; after it nothing would tell
  // what was touching.
  WakeTouching(u.object.get());  // what rested on it must fall
  if (btRigidBody* b = u.rigid()) world_->removeRigidBody(b);
  else world_->removeCollisionObject(u.object.get());
  u.inWorld = false;
}

// Goes by manifolds, not by their contact points, so bodies that are merely close wake as well.
// Without force, activate leaves static and kinematic objects as they are.
void PhysicsWorld::WakeTouching(const btCollisionObject* o) {
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getBody0() == o) const_cast<btCollisionObject*>(m->getBody1())->activate();
    else if (m->getBody1() == o) const_cast<btCollisionObject*>(m->getBody0())->activate();
  }
}

// Bullet takes group and mask only when an object is added, so a changed layer or matrix is
// applied by removing and adding. A unit outside the world needs nothing: AddUnit reads both when
// it joins.
void PhysicsWorld::ReaddUnit(Unit& u) {
  if (!u.inWorld) return;
  RemoveUnit(u);
  AddUnit(u);
}

void PhysicsWorld::CreateBody(Rigidbody& rb) {
  auto u = std::make_unique<Unit>();
  u->body = &rb;
  u->hollow = true;
  u->shape = std::make_unique<btCompoundShape>();
  u->motion = std::make_unique<TargetMotionState>();
  // Mass and inertia of 1 only get the body built as a dynamic one; ApplyMass sets the real
  // values.
  btRigidBody::btRigidBodyConstructionInfo info(1, u->motion.get(), u->shape.get(), btVector3(1, 1, 1));
  auto body = std::make_unique<btRigidBody>(info);
  // The unit lives on the heap, so this pointer stays valid when ownership moves to the Rigidbody
  // below.
  body->setUserPointer(u.get());
  // In metres and radians per second, well under Bullet's defaults of 0.8 and 1, so a slowly
  // rolling body is not put to sleep early.
  body->setSleepingThresholds(0.1f, 0.1f);
  u->object = std::move(body);
  rb.unit_ = std::move(u);
}

// Makes the compound anew from parts_, in their order, then brings mass and pose in line with it.
// The body object itself survives, and with it its velocities. A unit that was out of the world
// stays out.
void PhysicsWorld::RebuildBody(Rigidbody& rb) {
  Unit& u = *rb.unit_;
  btRigidBody* body = u.rigid();
  const bool wasIn = u.inWorld;
  RemoveUnit(u);  // pairs and their algorithms hold on to the old shape

  const Transform& t = rb.transform();
  const glm::vec3 pos = t.position();
  const glm::quat inv = glm::conjugate(t.rotation());
  const glm::vec3 scale = t.lossyScale();
  struct Piece {
    std::unique_ptr<btCollisionShape> shape;
    glm::quat rotation;
    glm::vec3 position;
  };
  std::vector<Piece> pieces;
  pieces.reserve(rb.parts_.size());
  glm::vec3 weighted(0.0f);
  float volume = 0;
  for (Collider* c : rb.parts_) {
    const Transform& ct = c->transform();
    const glm::vec3 cs = ct.lossyScale();
    glm::vec3 offset(0.0f);
    std::unique_ptr<btCollisionShape> shape = c->MakeShape(cs, offset);
    c->ShapeMade();
    bool under = false;
    c->localKey_ = LocalKey(ct, t, under);
    const glm::quat rot = inv * ct.rotation();
    // The collider's centre in the body's frame, without the body's rotation and position but with
    // scale left in, since the shapes are already scaled.
    const glm::vec3 at = inv * (ct.position() - pos) + rot * offset;
    const float v = c->Volume(cs);
    weighted += at * v;
    volume += v;
    pieces.push_back({std::move(shape), rot, at});
  }
  // A custom centre wins; otherwise it is the mean of the parts' centres weighted by volume, or
  // the body's origin when there is no volume. Volume 3 at x = 0 and volume 1 at x = 2 give x =
  // 0.5.
  rb.comFrame_ = rb.customCenterOfMass_ ? *rb.customCenterOfMass_ * scale : volume > 0 ? weighted / volume : glm::vec3(0.0f);

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(pieces.size()));
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  for (Piece& p : pieces) {
    // Bullet puts a body's origin at its centre of mass, so the children shift by it: with the
    // centre at x = 0.5, parts at 0 and 2 go to -0.5 and 1.5.
    compound->addChildShape(Pose(p.position - rb.comFrame_, p.rotation), p.shape.get());
    parts.push_back(std::move(p.shape));
  }
  // The body must point to the new compound before the assignments below free the old one and then
  // its children.
  body->setCollisionShape(compound.get());
  u.shape = std::move(compound);
  u.parts = std::move(parts);
  u.hollow = u.parts.empty();
  u.bakedScale = scale;
  ApplyMass(rb);
  PushBodyPose(rb);
  if (wasIn) AddUnit(u);
}

void PhysicsWorld::ApplyMass(Rigidbody& rb) {
  btRigidBody* b = rb.unit_->rigid();
  if (rb.kinematic_) {
    b->setMassProps(0, btVector3(0, 0, 0));
    // Bullet marks massless bodies static; a kinematic one must stay in the moving set.
    b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    const float m = SafeMass(rb.mass);
    btVector3 inertia(0, 0, 0);
    b->getCollisionShape()->calculateLocalInertia(m, inertia);
    // A compound without children has no inertia, and Bullet takes zero to mean that the body
    // cannot be turned. A solid ball has 0.4 * m * r * r, so a radius of 0.5 gives 0.1 * m: 0.2 on
    // each axis for a mass of 2.
    if (inertia.length2() < 1e-12f) inertia = btVector3(0.1f * m, 0.1f * m, 0.1f * m);  // a ball of 0.5 m
    b->setMassProps(m, inertia);
  }
  b->updateInertiaTensor();
  rb.appliedMass_ = rb.mass;
}

// Rigidbody's fields are plain values that code may write at will; each is compared with the copy
// last given to Bullet, and only differences are passed on. force passes on everything, for a body
// that is just joining.
void PhysicsWorld::ApplyParams(Rigidbody& rb, bool force) {
  btRigidBody* b = rb.unit_->rigid();
  if (force || rb.mass != rb.appliedMass_) ApplyMass(rb);
  if (force || rb.drag != rb.appliedDrag_ || rb.angularDrag != rb.appliedAngularDrag_) {
    // A drag of 1 becomes a damping of about 0.632, which leaves 36.8 percent of the velocity
    // after a second, whatever the length of a step.
    b->setDamping(Damping(rb.drag), Damping(rb.angularDrag));
    rb.appliedDrag_ = rb.drag;
    rb.appliedAngularDrag_ = rb.angularDrag;
  }
  if (force || rb.useGravity != rb.appliedGravity_) {
    if (rb.useGravity) {
      b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      b->setGravity(world_->getGravity());
    } else {
      // Zero gravity alone would not last: Bullet gives a body the world's gravity when it is
      // added or when that gravity changes, unless this flag is set.
      b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b->setGravity(btVector3(0, 0, 0));
    }
    rb.appliedGravity_ = rb.useGravity;
  }
  if (force || rb.freezePosition != rb.appliedFreezePosition_ || rb.freezeRotation != rb.appliedFreezeRotation_) {
    b->setLinearFactor(Factor(rb.freezePosition));
    b->setAngularFactor(Factor(rb.freezeRotation));
    rb.appliedFreezePosition_ = rb.freezePosition;
    rb.appliedFreezeRotation_ = rb.freezeRotation;
  }
}

void PhysicsWorld::ApplyMode(Rigidbody& rb) {
  btRigidBody* b = rb.unit_->rigid();
  int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b->setCollisionFlags(flags);
  // Comes after the flags are written, because setMassProps marks a massless body static and
  // ApplyMass clears that mark again.
  ApplyMass(rb);
  b->clearForces();
  if (rb.kinematic_) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    return;
  }
  // Hands over what the Rigidbody kept while it was kinematic or out of the world. The pending
  // forces are cleared so that they act once; the kinematic branch returns before this and keeps
  // them.
  b->setLinearVelocity(ToBt(rb.velocity_));
  b->setAngularVelocity(ToBt(rb.angularVelocity_));
  if (rb.pendingForce_ != glm::vec3(0.0f)) b->applyCentralForce(ToBt(rb.pendingForce_));
  if (rb.pendingTorque_ != glm::vec3(0.0f)) b->applyTorque(ToBt(rb.pendingTorque_));
  rb.pendingForce_ = rb.pendingTorque_ = glm::vec3(0.0f);
}

void PhysicsWorld::SwitchKinematic(Rigidbody& rb) {
  // Out and back in, so Bullet and our pair filter see the new kind.
  Unit& u = *rb.unit_;
  RemoveUnit(u);
  // The triggers' kind follows the body's, so their activation state and their pairs have to be
  // made again as well.
  for (Collider* c : rb.triggers_)
    if (c->solo_) RemoveUnit(*c->solo_);
  // A parked body's pose may lag behind its transform; it must be current before the lines below
  // copy it.
  if (u.poseStale) PushBodyPose(rb);
  ApplyMode(rb);
  u.fresh = true;
  btRigidBody* b = u.rigid();
  // Bullet works out a kinematic body's velocity from the difference between its interpolation
  // pose and its current one. Without this reset an old pose would show up as a burst of speed,
  // and an old motion target would pull the body back.
  b->setInterpolationWorldTransform(b->getWorldTransform());
  b->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  u.motion->target = b->getWorldTransform();
  u.stillSaves = 0;
  AddUnit(u);
  for (Collider* c : rb.triggers_)
    if (c->solo_) AddUnit(*c->solo_);
}

void PhysicsWorld::BuildSolo(Collider& c) {
  auto u = std::make_unique<Unit>();
  u->collider = &c;
  // Only a trigger has a body here, since Attach sends solid colliders with a body to its
  // compound.
  u->body = c.body_;
  const glm::vec3 scale = c.transform().lossyScale();
  u->shape = c.MakeShape(scale, u->offset);
  c.ShapeMade();
  u->bakedScale = scale;
  if (u->shape) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(u->shape.get());
    o->setUserPointer(u.get());
    // A trigger on a body is kinematic even if the body is dynamic, because it is placed by us and
    // not simulated.
    int flags = c.body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still makes manifolds for the trigger, which CollectContacts reads, but the solver
    // pushes nothing.
    if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    u->object = std::move(o);
  }
  c.solo_ = std::move(u);
  // The pose goes in before the unit is added, because Bullet takes the first bounds for the
  // broadphase from it.
  PushSoloPose(c);
  AddUnit(*c.solo_);
}

}  // namespace engine
