#pragma once
// Private to engine/physics: the Bullet side of bodies and colliders.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/physics/batch_grid.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collision.h"

namespace engine {

class Collider;
class Rigidbody;
class StaticBatch;
class Transform;

namespace physics_internal {


// Hands Bullet the pose code asked for; kinematic bodies read it at every step. Dynamic
// bodies are read back directly, so their writes are dropped.
struct TargetMotionState : btMotionState {
  btTransform target = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = target; }
  void setWorldTransform(const btTransform&) override {}
};

// One object in the Bullet world: the compound of a Rigidbody, a collider with an object
// of its own (a static collider, or a trigger that follows its body), or the compound of
// one layer of a static batch, whose children stand in world space.
struct Unit {
  Rigidbody* body = nullptr;      // the compound's owner, or the body a trigger follows
  Collider* collider = nullptr;   // the own collider; null for a compound
  StaticBatch* batch = nullptr;   // the batch of a batch's compound
  std::vector<Collider*> members;  // a batch's colliders, by child index
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of a compound
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<TargetMotionState> motion;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for a compound
  bool inWorld = false;  // joined: in Bullet, or parked
  bool parked = false;   // a hollow kinematic body, joined but out of Bullet
  bool indexStale = false;  // a batch's children changed: its grid is out of date
  BatchGrid grid;
  bool fresh = true;  // not stepped since it joined or turned kinematic: moves are jumps
  // A body's compound without children (a walker's parts while they are triggers): it can
  // touch nothing, so while kinematic it stays out of Bullet.
  bool hollow = false;
  // A hollow kinematic body's moves wait in its transform until something asks for its
  // pose in Bullet (it gains a solid part, turns dynamic, or is asked its centre of mass).
  bool poseStale = false;
  // Bullet's kinematic passes since the pose last changed: from the second on, a still
  // body's velocity comes out the same every time.
  int stillSaves = 0;
  // The bounds the broadphase has of a kinematic object or a body's trigger: its own with
  // room to move, so a walker or a car tells the broadphase only when it leaves them.
  btVector3 looseMin{0, 0, 0}, looseMax{0, 0, 0};
  bool loose = false;
  int layer = 0;
  // The layers of the colliders it holds, as ray casts see them; set as it joins Bullet and
  // kept until it leaves, so the broadphase can count it by them meanwhile.
  uint32_t rayLayers = 0;
  glm::vec3 bakedScale{1.0f};
  glm::vec3 offset{0.0f};  // a solo's centre in its object's frame, scaled
  // Just before the step, for the velocities of new contacts.
  glm::vec3 preLinear{0.0f}, preAngular{0.0f}, preCenter{0.0f};
  bool wasActive = false;

  btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
};

inline Unit* UnitOf(const btCollisionObject* o) { return o ? static_cast<Unit*>(o->getUserPointer()) : nullptr; }

constexpr uint64_t kFnvBasis = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
inline uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * kFnvPrime; }

// Identifies the pose of a transform in the world: changes when it or any ancestor
// changes, or when it moves under another parent.
inline uint64_t PoseKey(const Transform& t) {
  uint64_t h = kFnvBasis;
  for (const Transform* p = &t; p; p = p->parent()) h = Mix(Mix(h, reinterpret_cast<uintptr_t>(p)), p->version());
  return h;
}

// Identifies the chain of ancestors of a transform: changes when it moves under another
// parent, or an ancestor does.
inline uint64_t ParentsKey(const Transform& t) {
  uint64_t h = kFnvBasis;
  for (const Transform* p = t.parent(); p; p = p->parent()) h = Mix(h, reinterpret_cast<uintptr_t>(p));
  return h;
}

// Like ChainKey, from t up to (not including) the body's transform; under is false when
// the body is not an ancestor of t any more.
inline uint64_t LocalKey(const Transform& t, const Transform& body, bool& under) {
  uint64_t h = kFnvBasis;
  for (const Transform* p = &t; p; p = p->parent()) {
    if (p == &body) {
      under = true;
      return h;
    }
    h = Mix(Mix(h, reinterpret_cast<uintptr_t>(p)), p->version());
  }
  under = false;
  return h;
}

struct ContactKey {
  uint32_t low = 0, high = 0;  // collider ids
  bool trigger = false;
  friend auto operator<=>(const ContactKey&, const ContactKey&) = default;
};

// Contact points found after a step: a run of one manifold's points on one pair of colliders.
struct Touch {
  ContactKey key;
  Collider* c0;  // on the manifold's first object
  Collider* c1;
  const btPersistentManifold* manifold;
  int first, count;  // of its points
};

// A pair touching after a step.
struct TouchingPair {
  ContactKey key;
  Collider* low = nullptr;
  Collider* high = nullptr;
};

// A pair that began touching in this step.
struct ContactPair {
  ContactKey key;
  Collider* low = nullptr;
  Collider* high = nullptr;
  std::vector<ContactPoint> points;  // as seen from low
  glm::vec3 relativeVelocity{0.0f};  // high relative to low
};

}  // namespace physics_internal
}  // namespace engine
