#include "engine/physics/ray_cast.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_internal {

namespace {

// Beyond this, Bullet's hit fraction is too coarse for centimetres: the hit is measured
// again along a short piece of the ray. Boxes are measured exactly and need none of it.
constexpr float kRefineBeyond = 200.0f;

// Where a ray first enters a box of half extents half at pose, within reach: the distance
// and the normal of the face it enters by. A ray from inside enters nothing.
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

}  // namespace

RayCast::RayCast(glm::vec3 origin, glm::vec3 direction, float reach, uint32_t mask)
    : origin_(origin), direction_(direction), from_(ToBt(origin)), dir_(ToBt(direction)), reach_(reach), mask_(mask) {
  for (int i = 0; i < 3; ++i) {
    m_rayDirectionInverse[i] = dir_[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir_[i];
    m_signs[i] = m_rayDirectionInverse[i] < 0;
  }
  m_lambda_max = reach_;
}

bool RayCast::Sees(const Collider& c) const { return !c.isTrigger() && ((mask_ >> c.object().layer()) & 1u) != 0; }

bool RayCast::process(const btBroadphaseProxy* proxy) {
  auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
  Unit* u = UnitOf(o);
  if (!u) {  // someone else's object (the vehicle package's)
    if (proxy->m_collisionFilterGroup & static_cast<int>(mask_)) Shape(*o, *o->getCollisionShape(), o->getWorldTransform(), nullptr);
  } else if (u->collider) {
    if (Sees(*u->collider)) Shape(*o, *o->getCollisionShape(), o->getWorldTransform(), u->collider);
  } else if (u->batch) {
    if ((mask_ >> u->layer) & 1u) Batch(*o, *u);
  } else if (u->body) {
    Body(*o, *u);
  }
  return true;
}

// A body's colliders one by one, each by its own layer.
void RayCast::Body(btCollisionObject& o, const Unit& u) {
  const auto* compound = static_cast<const btCompoundShape*>(u.shape.get());
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    if (Collider* c = PhysicsWorld::ColliderOf(&o, i); c && Sees(*c))
      Shape(o, *compound->getChildShape(i), o.getWorldTransform() * compound->getChildTransform(i), c);
}

// A batch's children stand in world space; its grid finds those the ray crosses, cell by cell
// up to the closest hit so far (and a centimetre on, so a child as near as that hit still
// meets the rule for ties).
void RayCast::Batch(btCollisionObject& o, Unit& u) {
  const auto* compound = static_cast<const btCompoundShape*>(u.shape.get());
  if (!u.grid.built()) u.grid.Build(*compound);
  u.grid.Ray(
      from_, dir_, m_rayDirectionInverse, Within(),
      [&](int i) {
        Shape(o, *compound->getChildShape(i), compound->getChildTransform(i), u.members[static_cast<size_t>(i)]);
      },
      [&] { return found_ ? best_ + 0.01f : reach_; });
}

void RayCast::Shape(btCollisionObject& o, const btCollisionShape& shape, const btTransform& pose, Collider* c) {
  float d = 0;
  btVector3 n(0, 0, 0);
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    // With the margin: that is the collider's real size.
    const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    if (!RayEntersBox(pose, half, from_, dir_, reach_, d, n)) return;
  } else if (!Cast(o, shape, pose, d, n)) {
    return;
  }
  Take(d, n, c);
}

// Round shapes and meshes, by Bullet.
bool RayCast::Cast(btCollisionObject& o, const btCollisionShape& shape, const btTransform& pose, float& d,
                   btVector3& n) const {
  auto along = [&](float start, float span) {
    btCollisionWorld::ClosestRayResultCallback cb(from_ + dir_ * start, from_ + dir_ * (start + span));
    // The default caster is off by up to a centimetre on round shapes.
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), cb.m_rayFromWorld),
                                    btTransform(btQuaternion::getIdentity(), cb.m_rayToWorld), &o, &shape, pose, cb);
    if (!cb.hasHit()) return false;
    d = start + cb.m_closestHitFraction * span;
    n = cb.m_hitNormalWorld;
    return true;
  };
  if (!along(0, reach_)) return false;
  if (reach_ > kRefineBeyond) {
    const float start = std::max(0.0f, d - 1);
    along(start, std::min(d + 1, reach_) - start);
  }
  return true;
}

void RayCast::Take(float d, const btVector3& n, Collider* c) {
  // Ties (kerbs that overlap at a corner) go to the first enabled, whatever order the
  // objects are walked in.
  if (found_ && (d > best_ || (d == best_ && (!c || (collider_ && collider_->id() < c->id()))))) return;
  found_ = true;
  best_ = d;
  normal_ = n;
  collider_ = c;
}

bool RayCast::Result(RaycastHit& hit) const {
  if (!found_) return false;
  hit = RaycastHit{};
  hit.distance = best_;
  hit.point = origin_ + direction_ * best_;
  const glm::vec3 n = ToGlm(normal_);
  hit.normal = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : -direction_;
  hit.collider = collider_;
  hit.object = collider_ ? &collider_->object() : nullptr;
  hit.rigidbody = collider_ ? collider_->attachedRigidbody() : nullptr;
  return true;
}

}  // namespace engine::physics_internal
