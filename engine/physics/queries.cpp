// Ray casts, sphere overlaps and the collision matrix. Queries test each collider by its
// own object's layer, whatever body it belongs to, and filter by the query's mask alone.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/ray.h"
#include "engine/core/scene_object.h"
#include "engine/physics/broadphase.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_cast.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_batch.h"

namespace engine {

using namespace physics_internal;

namespace {

// "Unlimited" rays stop here; a town is far smaller.
constexpr float kLongestRay = 100000.0f;

// Bit b of entry a is set while layers a and b collide. As a function static it is filled on first
// use, so even a call made during static initialisation finds it ready.
std::array<uint32_t, Layers::Count>& Matrix() {
  static std::array<uint32_t, Layers::Count> masks = [] {
    std::array<uint32_t, Layers::Count> m;
    m.fill(Physics::AllLayers);
    return m;
  }();
  return masks;
}

// Grows with each accepted matrix write, even one that changes no bit, so a saved copy that still
// matches proves the masks are the same.
uint64_t& MatrixRevision() {
  static uint64_t revision = 0;
  return revision;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::Count; }

// The layer number picks one bit of the mask: layer 5 passes a mask of 0x20 and fails one of 0x1F.
bool Accepts(const Collider& c, uint32_t mask, bool triggers) {
  return (triggers || !c.isTrigger()) && ((mask >> c.object().layer()) & 1u) != 0;
}

}  // namespace

// Without a rigidbody this falls back to the collider's object, which is null when the ray hit
// something that has no collider.
SceneObject* RaycastHit::body() const {
  if (rigidbody) return &rigidbody->object();
  return object;
}

// ---- the collision matrix ----

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& m = Matrix();
  // Both rows change together to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of row 3
  // and bit 3 of row 5, so either layer can be looked up first.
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

// An invalid layer gets an empty mask, one that collides with nothing.
uint32_t Physics::CollisionMask(int layer) { return ValidLayer(layer) ? Matrix()[static_cast<size_t>(layer)] : 0; }

void Physics::ResetLayerCollisions() {
  Matrix().fill(AllLayers);
  ++MatrixRevision();
}

uint64_t Physics::layerCollisionRevision() { return MatrixRevision(); }

// ---- queries on the current world ----

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  // With no live world the answer is a miss and hit keeps its old contents.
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

// Gathers and sorts the full list first, so it costs as much as OverlapSphere.
bool Physics::CheckSphere(glm::vec3 center, float radius, uint32_t layerMask, QueryTriggers triggers) {
  return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

// ---- in the world ----

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask) {
  const float length = glm::length(direction);
  // The negated comparisons also turn away NaN, which fails every comparison. An infinite
  // maxDistance passes and is cut to kLongestRay below.
  if (!(length > 1e-12f) || !(maxDistance > 0) || !std::isfinite(length) || glm::any(glm::isnan(origin)))
    return false;
  SyncTransforms();
  // Dividing by the length makes maxDistance count in world units: direction (0, 0, 2) with a
  // maxDistance of 10 reaches 10 units, not 20.
  RayCast ray(origin, direction / length, std::min(maxDistance, kLongestRay), layerMask);
  broadphase_->raySolids(ray.from(), ray.to(), ray, layerMask);
  return ray.Result(hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> found;
  if (!(radius >= 0) || glm::any(glm::isnan(center))) return found;
  SyncTransforms();

  struct Touching : btCollisionWorld::ContactResultCallback {
    // A coarse test per Bullet object. A body passes whatever its layer, because its colliders may
    // sit on different layers; addSingleResult then filters them one by one.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const Unit* u = UnitOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      if (!u) return false;
      if (u->batch) return false;  // child by child below
      return !u->collider || Accepts(*u->collider, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      // Bullet also reports near misses, with a positive distance: a sphere of radius 1 whose
      // centre is 1.02 from a face gives 0.02 and is dropped.
      if (p.getDistance() > 0) return 0;
      // The probe may come as either object of the pair, and the child index must be taken from
      // the other side.
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = other == standIn ? member : ColliderOf(other, probeFirst ? index1 : index0);
      // A collider can yield several contact points, so it is looked up in the list before being
      // added.
      if (c && Accepts(*c, mask, triggers) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
    const btCollisionObject* probe = nullptr;
    const btCollisionObject* standIn = nullptr;  // for a batch's member
    Collider* member = nullptr;
    uint32_t mask = 0;
    bool triggers = false;
    std::vector<Collider*>* out = nullptr;
  };

  // A radius of zero is allowed and becomes a tiny sphere, so the query works as a point test.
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

  // Batches: their grids find the children near the sphere, each tested on its own.
  btCollisionObject standIn;
  touching.standIn = &standIn;
  btVector3 low, high;
  probe.getCollisionShape()->getAabb(probe.getWorldTransform(), low, high);
  for (StaticBatch* b : batches_)
    for (const auto& u : b->units_) {
      if (!u->inWorld || !((layerMask >> u->layer) & 1u)) continue;
      const auto* compound = static_cast<const btCompoundShape*>(u->shape.get());
      // The grid is built by the first query that needs it, here or in a ray cast, and must exist
      // before Box is called.
      if (!u->grid.built()) u->grid.Build(*compound);
      // The grid compares boxes, so a child near a corner of the sphere's box can come up without
      // touching; contactPairTest settles it.
      u->grid.Box(low, high, [&](int i) {
        standIn.setCollisionShape(const_cast<btCollisionShape*>(compound->getChildShape(i)));
        // Batch children are already placed in world space, so the child transform serves as the
        // world transform.
        standIn.setWorldTransform(compound->getChildTransform(i));
        touching.member = u->members[static_cast<size_t>(i)];
        world_->contactPairTest(&probe, &standIn, touching);
      });
    }
  // Sorting by id makes the order independent of how the broadphase and the batches were walked.
  std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
  return found;
}

}  // namespace engine
