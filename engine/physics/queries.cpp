// Ray casts, sphere overlaps and the collision matrix. Queries test each collider by its
// own object's layer, whatever body it belongs to, and filter by the query's mask alone.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/ray.h"
#include "engine/core/scene_object.h"
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/broadphase.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_batch.h"

namespace engine {

using namespace physics_internal;

namespace {

// "Unlimited" rays stop here; a town is far smaller.
constexpr float kLongestRay = 100000.0f;
// Beyond this, Bullet's hit fraction is too coarse for centimetres: the hit is measured
// again along a short piece of the ray. Boxes are measured exactly and need none of it.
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

// Where a ray first enters a box of half extents half at pose, within reach: the distance
// and the normal of the face it enters by. A ray from inside enters nothing. Bullet's
// iterative casts lose centimetres, and whole hits, on boxes as big as roads and grounds.
bool RayEntersBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& dir,
                  float reach, float& distance, btVector3& normal) {
  // In double: a ray may start a kilometre from the centre of the ground.
  const btMatrix3x3& basis = pose.getBasis();
  const double rel[3] = {double(from.x()) - pose.getOrigin().x(), double(from.y()) - pose.getOrigin().y(),
                         double(from.z()) - pose.getOrigin().z()};
  double enter = -std::numeric_limits<double>::infinity();
  double exit = std::numeric_limits<double>::infinity();
  int axis = -1;
  double side = 0;
  for (int j = 0; j < 3; ++j) {
    double o = 0, d = 0;
    for (int i = 0; i < 3; ++i) {
      o += double(basis[i][j]) * rel[i];
      d += double(basis[i][j]) * dir[i];
    }
    const double h = half[j];
    if (std::abs(d) < 1e-12) {
      if (std::abs(o) > h) return false;
      continue;
    }
    double near = (-h - o) / d, far = (h - o) / d;
    if (near > far) std::swap(near, far);
    if (near > enter) enter = near, axis = j, side = d > 0 ? -1 : 1;
    exit = std::min(exit, far);
  }
  if (axis < 0 || enter > exit || enter < 0 || enter > reach) return false;
  distance = static_cast<float>(enter);
  normal = basis.getColumn(axis) * static_cast<btScalar>(side);
  return true;
}

// Where a ray meets a triangle (either face) within reach, and the triangle's normal facing
// the ray; in double, as rays start far from a town's origin.
bool RayMeetsTriangle(const btVector3* p, const btVector3& from, const btVector3& dir, float reach, float& distance,
                      btVector3& normal) {
  auto d3 = [](const btVector3& v) { return std::array<double, 3>{v.x(), v.y(), v.z()}; };
  auto sub = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  };
  auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  const auto a = d3(p[0]), b = d3(p[1]), c = d3(p[2]), o = d3(from), r = d3(dir);
  const auto n = cross(sub(b, a), sub(c, a));
  const double facing = dot(n, r);
  if (std::abs(facing) < 1e-12) return false;  // along its plane
  const double t = dot(n, sub(a, o)) / facing;
  if (t < 0 || t > reach) return false;
  const std::array<double, 3> q{o[0] + r[0] * t, o[1] + r[1] * t, o[2] + r[2] * t};
  // Inside when on the inner side of all three edges, with Bullet's small tolerance.
  const double tolerance = -1e-4 * dot(n, n);
  if (dot(n, cross(sub(b, a), sub(q, a))) < tolerance || dot(n, cross(sub(c, b), sub(q, b))) < tolerance ||
      dot(n, cross(sub(a, c), sub(q, c))) < tolerance)
    return false;
  const double len = std::sqrt(dot(n, n));
  const double s = facing > 0 ? -1 / len : 1 / len;
  distance = static_cast<float>(t);
  normal = btVector3(static_cast<btScalar>(n[0] * s), static_cast<btScalar>(n[1] * s), static_cast<btScalar>(n[2] * s));
  return true;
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

  // The closest hit so far, measured object by object.
  struct RayProbe {
    btVector3 from, dir;
    float reach = 0;
    btVector3 inverse;
    unsigned signs[3] = {0, 0, 0};
    btAlignedObjectArray<const btDbvtNode*>* stack = nullptr;
    uint32_t mask = 0;
    bool found = false;
    float best = 0;
    btVector3 normal{0, 0, 0};
    Collider* collider = nullptr;

    void Object(btCollisionObject* o, const btBroadphaseProxy* proxy) {
      Unit* u = UnitOf(o);
      const btCollisionShape* shape = o->getCollisionShape();
      const btTransform& pose = o->getWorldTransform();
      if (!u) {  // someone else's object (the vehicle package's)
        if (proxy->m_collisionFilterGroup & static_cast<int>(mask)) Shape(o, shape, pose, nullptr);
      } else if (u->collider) {
        if (!Accepts(*u->collider, mask, false)) return;
        if (!u->triangles.empty() && u->grid.built()) Mesh(*u, pose, u->collider);
        else Shape(o, shape, pose, u->collider);
      } else if (u->batch) {
        if ((mask >> u->layer) & 1u) Batch(o, *u, static_cast<const btCompoundShape*>(shape));
      } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {  // a body: its colliders one by one
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
          Collider* c = ColliderOf(o, i);
          if (c && Accepts(*c, mask, false))
            Shape(o, compound->getChildShape(i), pose * compound->getChildTransform(i), c);
        }
      }
    }

    // A batch's children stand in world space; its tree finds those the ray crosses. Those
    // beyond the closest hit so far are left out.
    void Batch(btCollisionObject* o, Unit& u, const btCompoundShape* compound) {
      if (u.grid.built()) {
        u.grid.Ray(
            from, dir, inverse, found ? best : reach,
            [&](int i) {
              Shape(o, compound->getChildShape(i), compound->getChildTransform(i), u.members[static_cast<size_t>(i)]);
            },
            [&] { return found ? best : reach; });
        return;
      }
      const btDbvt* tree = compound->getDynamicAabbTree();
      if (!tree || !tree->m_root) return;
      struct Leaves : btDbvt::ICollide {
        RayProbe* probe;
        btCollisionObject* o;
        const Unit* u;
        const btCompoundShape* compound;
        void Process(const btDbvtNode* leaf) override {
          const int i = leaf->dataAsInt;
          probe->Shape(o, compound->getChildShape(i), compound->getChildTransform(i),
                       u->members[static_cast<size_t>(i)]);
        }
      } leaves;
      leaves.probe = this;
      leaves.o = o;
      leaves.u = &u;
      leaves.compound = compound;
      const_cast<btDbvt*>(tree)->rayTestInternal(tree->m_root, from, from + dir * reach, inverse, signs, reach, btVector3(0, 0, 0),
                            btVector3(0, 0, 0), *stack, leaves);
    }

    // A mesh's triangles near the ray up to the closest hit so far, from its grid, in the
    // mesh's own frame; both faces.
    void Mesh(Unit& u, const btTransform& pose, Collider* c) {
      const btMatrix3x3& basis = pose.getBasis();
      const btVector3 localFrom = pose.invXform(from);
      const btVector3 localDir = basis.transpose() * dir;
      btVector3 localInverse;
      for (int k = 0; k < 3; ++k) localInverse[k] = localDir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / localDir[k];
      const float within = found ? best : reach;
      bool hit = false;
      float d = 0;
      btVector3 n(0, 0, 0);
      u.grid.Ray(
          localFrom, localDir, localInverse, within,
          [&](int i) {
            float t = 0;
            btVector3 tn;
            if (RayMeetsTriangle(&u.triangles[static_cast<size_t>(i) * 3], localFrom, localDir, within, t, tn) &&
                (!hit || t < d))
              hit = true, d = t, n = tn;
          },
          [&] { return hit ? d : within; });
      if (hit) Take(d, basis * n, c);
    }

    void Shape(btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose, Collider* c) {
      float d = 0;
      btVector3 n(0, 0, 0);
      if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        // With the margin: that is the collider's real size.
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        if (!RayEntersBox(pose, half, from, dir, reach, d, n)) return;
      } else if (!Cast(o, shape, pose, d, n)) {
        return;
      }
      Take(d, n, c);
    }

    void Take(float d, const btVector3& n, Collider* c) {
      // Ties (kerbs that overlap at a corner) go to the first enabled, whatever order the
      // objects are walked in.
      if (found && (d > best || (d == best && (!c || (collider && collider->id() < c->id()))))) return;
      found = true;
      best = d;
      normal = n;
      collider = c;
    }

    // Round shapes and meshes, by Bullet.
    bool Cast(btCollisionObject* o, const btCollisionShape* shape, const btTransform& pose, float& d,
              btVector3& n) const {
      auto along = [&](float start, float span) {
        btCollisionWorld::ClosestRayResultCallback cb(from + dir * start, from + dir * (start + span));
        // The default caster is off by up to a centimetre on round shapes.
        cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), cb.m_rayFromWorld),
                                        btTransform(btQuaternion::getIdentity(), cb.m_rayToWorld), o, shape, pose,
                                        cb);
        if (!cb.hasHit()) return false;
        d = start + cb.m_closestHitFraction * span;
        n = cb.m_hitNormalWorld;
        return true;
      };
      if (!along(0, reach)) return false;
      if (reach > kRefineBeyond) {
        const float start = std::max(0.0f, d - 1);
        along(start, std::min(d + 1, reach) - start);
      }
      return true;
    }
  } probe;
  probe.from = ToBt(origin);
  probe.dir = ToBt(direction);
  probe.reach = std::min(maxDistance, kLongestRay);
  probe.mask = layerMask;
  probe.best = probe.reach;

  // The broadphase finds the solid objects whose bounds the ray crosses, as Bullet's own
  // rayTest does; each is then measured by the probe.
  struct Candidates : btBroadphaseRayCallback {
    RayProbe* probe = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      probe->Object(const_cast<btCollisionObject*>(o), proxy);
      return true;
    }
  } candidates;
  candidates.probe = &probe;
  const btVector3 to = probe.from + probe.dir * probe.reach;
  for (int i = 0; i < 3; ++i) {
    candidates.m_rayDirectionInverse[i] = probe.dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / probe.dir[i];
    candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
  }
  probe.inverse = candidates.m_rayDirectionInverse;
  for (int i = 0; i < 3; ++i) probe.signs[i] = candidates.m_signs[i];
  probe.stack = rayStack_.get();
  candidates.m_lambda_max = probe.reach;
  broadphase_->raySolids(probe.from, to, candidates, layerMask);
  if (!probe.found) return false;

  hit = RaycastHit{};
  hit.distance = probe.best;
  hit.point = origin + direction * probe.best;
  const glm::vec3 n = ToGlm(probe.normal);
  hit.normal = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : -direction;
  hit.collider = probe.collider;
  hit.object = probe.collider ? &probe.collider->object() : nullptr;
  hit.rigidbody = probe.collider ? probe.collider->attachedRigidbody() : nullptr;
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
      if (u->batch) return false;  // child by child below
      return !u->collider || Accepts(*u->collider, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      if (p.getDistance() > 0) return 0;
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = other == standIn ? member : ColliderOf(other, probeFirst ? index1 : index0);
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

  // Batches: their trees find the children near the sphere, each tested on its own.
  btCollisionObject standIn;
  touching.standIn = &standIn;
  btVector3 low, high;
  probe.getCollisionShape()->getAabb(probe.getWorldTransform(), low, high);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
  struct Leaves : btDbvt::ICollide {
    btCollisionWorld* world;
    btCollisionObject* probe;
    btCollisionObject* standIn;
    Touching* touching;
    const Unit* u;
    void Process(const btDbvtNode* leaf) override { Child(leaf->dataAsInt); }
    void Child(int i) {
      const auto* compound = static_cast<const btCompoundShape*>(u->shape.get());
      standIn->setCollisionShape(const_cast<btCollisionShape*>(compound->getChildShape(i)));
      standIn->setWorldTransform(compound->getChildTransform(i));
      touching->member = u->members[static_cast<size_t>(i)];
      world->contactPairTest(probe, standIn, *touching);
    }
  } leaves;
  leaves.world = world_.get();
  leaves.probe = &probe;
  leaves.standIn = &standIn;
  leaves.touching = &touching;
  for (StaticBatch* b : batches_)
    for (const auto& u : b->units_) {
      if (!u->inWorld || !((layerMask >> u->layer) & 1u)) continue;
      leaves.u = u.get();
      if (u->grid.built()) {
        u->grid.Box(low, high, [&](int i) { leaves.Child(i); });
        continue;
      }
      const btDbvt* tree = static_cast<const btCompoundShape*>(u->shape.get())->getDynamicAabbTree();
      if (!tree || !tree->m_root) continue;
      tree->collideTVNoStackAlloc(tree->m_root, bounds, *rayStack_, leaves);
    }
  std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
  return found;
}

}  // namespace engine
