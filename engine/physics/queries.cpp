// Ray casts, sphere overlaps and the collision matrix. Queries test each collider by its
// own object's layer, whatever body it belongs to, and filter by the query's mask alone.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/scene_object.h"
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/view/camera.h"

namespace engine {

using namespace physics_internal;

namespace {

// "Unlimited" rays stop here; a town is far smaller.
constexpr float kLongestRay = 100000.0f;
// Beyond this, Bullet's hit fraction is too coarse for centimetres: the hit is measured
// again along a short piece of the ray.
constexpr float kRefineBeyond = 200.0f;

std::array<uint32_t, Layers::Count>& Matrix() {
  static std::array<uint32_t, Layers::Count> masks = [] {
    std::array<uint32_t, Layers::Count> m;
    m.fill(Physics::AllLayers);
    return m;
  }();
  return masks;
}

uint64_t& MatrixRevision() {
  static uint64_t revision = 0;
  return revision;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::Count; }

bool Accepts(const Collider& c, uint32_t mask, bool triggers) {
  return (triggers || !c.isTrigger()) && ((mask >> c.object().layer()) & 1u) != 0;
}

}  // namespace

SceneObject* RaycastHit::body() const {
  if (rigidbody) return &rigidbody->object();
  return object;
}

// ---- the collision matrix ----

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& m = Matrix();
  if (ignore) {
    m[static_cast<size_t>(a)] &= ~(1u << b);
    m[static_cast<size_t>(b)] &= ~(1u << a);
  } else {
    m[static_cast<size_t>(a)] |= 1u << b;
    m[static_cast<size_t>(b)] |= 1u << a;
  }
  ++MatrixRevision();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (Matrix()[static_cast<size_t>(a)] & (1u << b)) == 0;
}

uint32_t Physics::CollisionMask(int layer) { return ValidLayer(layer) ? Matrix()[static_cast<size_t>(layer)] : 0; }

void Physics::ResetLayerCollisions() {
  Matrix().fill(AllLayers);
  ++MatrixRevision();
}

uint64_t Physics::layerCollisionRevision() { return MatrixRevision(); }

// ---- queries on the current world ----

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

bool Physics::CheckSphere(glm::vec3 center, float radius, uint32_t layerMask, QueryTriggers triggers) {
  return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

// ---- in the world ----

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask) {
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !(maxDistance > 0) || !std::isfinite(length) || glm::any(glm::isnan(origin)))
    return false;
  direction /= length;
  SyncTransforms();

  struct Closest : btCollisionWorld::ClosestRayResultCallback {
    Closest(const btVector3& from, const btVector3& to, uint32_t mask)
        : ClosestRayResultCallback(from, to), mask(mask) {
      m_collisionFilterGroup = -1;
      m_collisionFilterMask = static_cast<int>(mask);
      // The default caster is off by up to a centimetre on round shapes.
      m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Unit* u = UnitOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      if (!u) return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
      if (!u->collider) return true;  // a compound: its colliders are tested one by one
      return Accepts(*u->collider, mask, false);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = ColliderOf(r.m_collisionObject, index);
      if (UnitOf(r.m_collisionObject) && (!c || !Accepts(*c, mask, false))) return m_closestHitFraction;
      collider = c;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    uint32_t mask;
    Collider* collider = nullptr;
  };

  const float reach = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBt(origin);
  Closest closest(from, ToBt(origin + direction * reach), layerMask);
  world_->rayTest(closest.m_rayFromWorld, closest.m_rayToWorld, closest);
  if (!closest.hasHit()) return false;
  float distance = closest.m_closestHitFraction * reach;
  btVector3 normal = closest.m_hitNormalWorld;
  Collider* collider = closest.collider;

  if (reach > kRefineBeyond) {
    const float start = std::max(0.0f, distance - 1);
    const float span = std::min(distance + 1, reach) - start;
    Closest near(ToBt(origin + direction * start), ToBt(origin + direction * (start + span)), layerMask);
    const btCollisionObject* o = closest.m_collisionObject;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), near.m_rayFromWorld),
                                    btTransform(btQuaternion::getIdentity(), near.m_rayToWorld),
                                    const_cast<btCollisionObject*>(o), o->getCollisionShape(), o->getWorldTransform(),
                                    near);
    if (near.hasHit()) {
      distance = start + near.m_closestHitFraction * span;
      normal = near.m_hitNormalWorld;
      collider = near.collider;
    }
  }

  hit = RaycastHit{};
  hit.distance = distance;
  hit.point = origin + direction * distance;
  const glm::vec3 n = ToGlm(normal);
  hit.normal = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : -direction;
  hit.collider = collider;
  hit.object = collider ? &collider->object() : nullptr;
  hit.rigidbody = collider ? collider->attachedRigidbody() : nullptr;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> found;
  if (!(radius >= 0) || glm::any(glm::isnan(center))) return found;
  SyncTransforms();

  struct Touching : btCollisionWorld::ContactResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Unit* u = UnitOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      if (!u) return false;
      return !u->collider || Accepts(*u->collider, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      if (p.getDistance() > 0) return 0;
      const bool probeFirst = w0->getCollisionObject() == probe;
      Collider* c = ColliderOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                               probeFirst ? index1 : index0);
      if (c && Accepts(*c, mask, triggers) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
    const btCollisionObject* probe = nullptr;
    uint32_t mask = 0;
    bool triggers = false;
    std::vector<Collider*>* out = nullptr;
  };

  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  Touching touching;
  touching.m_collisionFilterGroup = -1;
  touching.m_collisionFilterMask = static_cast<int>(layerMask);
  touching.probe = &probe;
  touching.mask = layerMask;
  touching.triggers = triggers == QueryTriggers::Collide;
  touching.out = &found;
  world_->contactTest(&probe, touching);
  std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
  return found;
}

}  // namespace engine
