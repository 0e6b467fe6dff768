#pragma once
// The one Bullet world of an engine. Each fixed step of the engine it pushes what code
// moved to Bullet (static and kinematic objects, teleported bodies), steps once, writes the
// dynamic bodies back to their transforms, then raises the contact and trigger enter events
// found in that step. Transforms tell the world when they move, so only what moved is
// pushed, and a query after no move pushes nothing. Bodies join when their component is enabled and leave when it is
// disabled or destroyed; nothing is added or removed inside Bullet's callbacks.
// Make it right after the engine, before scenes are built: components join the world that
// is current when they are enabled.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;
class btCollisionDispatcher;
struct btCollisionAlgorithmCreateFunc;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class Engine;
class Rigidbody;
class SceneObject;
class StaticBatch;
class Transform;
namespace physics_internal {
class Broadphase;
class RayCast;
struct Unit;
struct PairFilter;
struct ContactPair;
struct TouchingPair;
struct Touch;
}  // namespace physics_internal

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The newest live world, or null.
  static PhysicsWorld* Current();

  Engine& engine() const { return engine_; }
  glm::vec3 gravity() const;
  void SetGravity(glm::vec3 g);

  // One step of dt seconds; the engine calls it after each round of FixedUpdate.
  void Step(float dt);
  // Pushes moves made by code to Bullet now. Steps and queries do it first anyway, except
  // queries made from inside Bullet's step (the vehicle package's wheel rays): they see the
  // world as the step found it. Steps also take edits of shape fields, body parameters
  // and layers.
  void SyncTransforms() { Sync(false); }

  bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask);
  std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask, QueryTriggers triggers);

  // For the vehicle package: actions and constraints live in this world.
  btDynamicsWorld& bulletWorld();
  // Objects in the Bullet world: bodies with solid parts or dynamic ones, and colliders of
  // their own.
  int objectCount() const;

 private:
  friend class Rigidbody;
  friend class Collider;
  friend class StaticBatch;
  friend class physics_internal::RayCast;
  using Unit = physics_internal::Unit;

  // Told by the components' transforms.
  void Moved(Rigidbody& rb);
  void Moved(Collider& c);
  void Unqueue(Rigidbody& rb);
  void Unqueue(Collider& c);

  // Registration, called by the components' hooks.
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb, bool reattachColliders);
  void Attach(Collider& c, bool rebuild = true);
  void Detach(Collider& c, bool rebuild = true);
  uint32_t NextColliderId() { return ++lastColliderId_; }
  Rigidbody* NearestBody(const Collider& c) const;
  // Static solid colliders other than meshes (which keep their own tree) may join a batch.
  static bool Batchable(const Collider& c);
  StaticBatch* NearestBatch(const Collider& c) const;
  void AddBatch(StaticBatch& b);
  void RemoveBatch(StaticBatch& b);
  void JoinBatch(Collider& c, StaticBatch& b);
  void LeaveBatch(Collider& c);
  void MarkStale(Unit& batch);
  // The collider of a Bullet object; index picks the child of a compound.
  static Collider* ColliderOf(const btCollisionObject* o, int index);

  // Bullet bookkeeping.
  void AddUnit(Unit& u);
  static uint32_t RayLayers(const Unit& u);
  void RemoveUnit(Unit& u);
  void WakeTouching(const btCollisionObject* o);
  void ReaddUnit(Unit& u);
  void CreateBody(Rigidbody& rb);
  void RebuildBody(Rigidbody& rb);
  void ApplyMode(Rigidbody& rb);
  void ApplyMass(Rigidbody& rb);
  void ApplyParams(Rigidbody& rb, bool force);
  void SwitchKinematic(Rigidbody& rb);
  void BuildSolo(Collider& c);
  void PushBodyPose(Rigidbody& rb);
  void PushSoloPose(Collider& c);
  void PushBounds(Unit& u);
  void Sync(bool step);
  void SyncMoved();
  void SyncBody(Rigidbody& rb);
  void SyncFields(Rigidbody& rb);
  void SyncSolo(Collider& c, bool moved);

  // The step.
  static void PreTick(btDynamicsWorld* world, float dt);
  void RecordVelocities();
  void WriteBack();
  void CollectContacts();
  bool StillNear(const Collider& a, const Collider& b);
  // A collider's own shape and where it stands; null when it is out of Bullet.
  static const btCollisionShape* ShapeInWorld(const Collider& c, btTransform& pose);
  void DispatchContacts();

  Engine& engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> batchCollisions_;  // for pairs with a batch
  std::unique_ptr<physics_internal::Broadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<physics_internal::PairFilter> filter_;

  std::vector<Rigidbody*> bodies_;  // in the world, in order of enabling
  std::vector<Collider*> solos_;    // colliders with a Bullet object of their own
  std::vector<StaticBatch*> batches_;
  std::vector<Unit*> staleBatches_;  // whose tree and grid want rebuilding
  std::vector<Rigidbody*> scratchBodies_;
  std::vector<Collider*> scratchSolos_;
  // Moved since the last sync, each once.
  std::vector<Rigidbody*> movedBodies_;
  std::vector<Collider*> movedColliders_;
  Rigidbody* writingBack_ = nullptr;  // its own write-back is no move to push
  uint32_t lastColliderId_ = 0;
  bool stepping_ = false;  // inside Bullet's step: queries from actions must not reshape
  uint64_t matrixRevision_ = 0;

  // Pairs touching after the last step, sorted by key; and the new ones of this step.
  std::vector<physics_internal::TouchingPair> touching_;
  std::vector<physics_internal::ContactPair> entered_;
  // Reused by every step, so a steady one allocates nothing.
  std::vector<physics_internal::Touch> touches_;
  std::vector<uint32_t> touchOrder_;
  std::vector<physics_internal::TouchingPair> nowTouching_;
  std::vector<physics_internal::ContactPair> dispatching_;
  std::vector<Ref<Component>> receivers_;

  Subscription stepHook_;
};

}  // namespace engine
