// Contact and trigger enter events: found by walking Bullet's manifolds after the step and
// comparing with the pairs that touched after the step before; raised afterwards, outside
// every Bullet callback, in the order of the pairs' collider ids.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/physics/box_gap.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using namespace physics_internal;

namespace {

// Velocity of the collider's body at p just before the step; static colliders stand still.
glm::vec3 PointVelocity(const Collider& c, glm::vec3 p) {
  const Rigidbody* rb = c.attachedRigidbody();
  if (!rb || !rb->inWorld()) return glm::vec3(0.0f);
  const Unit* u = UnitOf(rb->bulletBody());
  return u->preLinear + glm::cross(u->preAngular, p - u->preCenter);
}

// To every live component of the collider's object and of its body's object; one that an
// earlier handler destroyed, disabled or deactivated gets nothing.
template <class F>
void Send(Collider& c, std::vector<Ref<Component>>& components, F&& raise) {
  SceneObject* targets[2] = {&c.object(), nullptr};
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object()) targets[1] = &rb->object();
  for (SceneObject* target : targets) {
    if (!target) continue;
    components.clear();
    for (const auto& comp : target->components()) components.emplace_back(comp.get());
    for (const Ref<Component>& r : components)
      if (Component* comp = r.Get(); comp && comp->isActiveAndEnabled())
        comp->engine().Call(*comp, "a contact", [&] { raise(*comp); });
  }
}

Collision Seen(const ContactPair& pair, bool fromHigh) {
  Collision col;
  Collider* self = fromHigh ? pair.high : pair.low;
  Collider* other = fromHigh ? pair.low : pair.high;
  col.collider = other;
  col.object = &other->object();
  col.rigidbody = other->attachedRigidbody();
  col.thisCollider = self;
  col.relativeVelocity = fromHigh ? -pair.relativeVelocity : pair.relativeVelocity;
  col.contacts = pair.points;
  if (fromHigh)
    for (ContactPoint& p : col.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  return col;
}

}  // namespace

void PhysicsWorld::CollectContacts() {
  std::vector<Touch>& touches = touches_;
  touches.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    Collider* c0 = nullptr;
    Collider* c1 = nullptr;
    int index0 = -2, index1 = -2;  // the parts c0 and c1 are of
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.m_index0 != index0 || p.m_index1 != index1) {
        index0 = p.m_index0, index1 = p.m_index1;
        c0 = ColliderOf(m->getBody0(), index0);
        c1 = ColliderOf(m->getBody1(), index1);
      }
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->isTrigger() || c1->isTrigger();
      // A trigger is entered when the shapes overlap. A solid pair touches from its first
      // point until Bullet drops the last one, 2 cm apart: two cars grazing or a box
      // settling hover around zero and must not enter again at every wobble.
      if (trigger && p.getDistance() > 0) continue;
      const ContactKey key{std::min(c0->id(), c1->id()), std::max(c0->id(), c1->id()), trigger};
      if (!touches.empty() && touches.back().manifold == m && touches.back().key == key &&
          touches.back().first + touches.back().count == j)
        ++touches.back().count;
      else
        touches.push_back({key, c0, c1, m, j, 1});
    }
  }
  // By pair, and within a pair in Bullet's order, so the first contact is Bullet's first: the
  // runs' places are sorted, not the runs.
  std::vector<uint32_t>& order = touchOrder_;
  order.resize(touches.size());
  for (uint32_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&touches](uint32_t a, uint32_t b) {
    return touches[a].key < touches[b].key || (touches[a].key == touches[b].key && a < b);
  });

  std::vector<TouchingPair>& now = nowTouching_;
  now.clear();
  entered_.clear();
  auto touchedBefore = [this](const ContactKey& key) {
    return std::binary_search(touching_.begin(), touching_.end(), TouchingPair{key},
                              [](const TouchingPair& a, const TouchingPair& b) { return a.key < b.key; });
  };
  for (size_t i = 0; i < order.size();) {
    const Touch& first = touches[order[i]];
    const ContactKey key = first.key;
    size_t end = i;
    while (end < order.size() && touches[order[end]].key == key) ++end;
    Collider* low = first.c0->id() == key.low ? first.c0 : first.c1;
    Collider* high = low == first.c0 ? first.c1 : first.c0;
    now.push_back({key, low, high});
    if (!touchedBefore(key)) {
      ContactPair pair;
      pair.key = key;
      pair.low = low;
      pair.high = high;
      for (size_t k = i; k < end; ++k) {
        const Touch& t = touches[order[k]];
        for (int j = t.first; j < t.first + t.count; ++j) {
          const btManifoldPoint& p = t.manifold->getContactPoint(j);
          const glm::vec3 normal = ToGlm(p.m_normalWorldOnB);  // from c1 towards c0
          pair.points.push_back({ToGlm((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f),
                                 t.c0 == low ? normal : -normal, p.getDistance(), low, high});
        }
      }
      const glm::vec3 at = pair.points.front().point;
      pair.relativeVelocity = PointVelocity(*high, at) - PointVelocity(*low, at);
      entered_.push_back(std::move(pair));
    }
    i = end;
  }
  // Bullet drops the points of a body made of several colliders at the first gap; a solid
  // pair still within 2 cm has not left.
  const size_t found = now.size();
  for (const TouchingPair& t : touching_) {
    if (t.key.trigger) continue;
    const bool seen = std::binary_search(now.begin(), now.begin() + static_cast<ptrdiff_t>(found), t,
                                         [](const TouchingPair& a, const TouchingPair& b) { return a.key < b.key; });
    if (!seen && StillNear(*t.low, *t.high)) now.push_back(t);
  }
  std::sort(now.begin(), now.end(), [](const TouchingPair& a, const TouchingPair& b) { return a.key < b.key; });
  touching_.swap(now);
}

const btCollisionShape* PhysicsWorld::ShapeInWorld(const Collider& c, btTransform& pose) {
  if (c.solo_) {
    if (!c.solo_->inWorld || !c.solo_->object) return nullptr;
    pose = c.solo_->object->getWorldTransform();
    return c.solo_->shape.get();
  }
  if (c.batch_) {
    if (!c.batch_->inWorld) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(c.batch_->shape.get());
    pose = compound->getChildTransform(c.batchIndex_);
    return compound->getChildShape(c.batchIndex_);
  }
  const Rigidbody* rb = c.attachedRigidbody();
  if (!rb || !rb->unit_ || !rb->unit_->inWorld) return nullptr;
  const auto part = std::find(rb->parts_.begin(), rb->parts_.end(), &c);
  const auto* compound = static_cast<const btCompoundShape*>(rb->unit_->shape.get());
  const int i = static_cast<int>(part - rb->parts_.begin());
  if (part == rb->parts_.end() || i >= compound->getNumChildShapes()) return nullptr;
  pose = rb->unit_->object->getWorldTransform() * compound->getChildTransform(i);
  return compound->getChildShape(i);
}

bool PhysicsWorld::StillNear(const Collider& a, const Collider& b) {
  // The two colliders' own shapes, measured apart: no algorithm is made for the whole bodies
  // or batches they stand in. Boxes (nearly all the pairs: a roadblock's piece by a kerb) by
  // their separating axes, other convex shapes by their distance.
  btTransform pa, pb;
  const btCollisionShape* sa = ShapeInWorld(a, pa);
  const btCollisionShape* sb = ShapeInWorld(b, pb);
  if (!sa || !sb) return false;
  if (sa->getShapeType() == BOX_SHAPE_PROXYTYPE && sb->getShapeType() == BOX_SHAPE_PROXYTYPE)
    return BoxesWithin(pa, static_cast<const btBoxShape*>(sa)->getHalfExtentsWithMargin(), pb,
                       static_cast<const btBoxShape*>(sb)->getHalfExtentsWithMargin(), gContactBreakingThreshold);
  if (sa->isConvex() && sb->isConvex()) {
    // Their distance apart; shapes that overlap give none (nothing measures how deep).
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(static_cast<const btConvexShape*>(sa), static_cast<const btConvexShape*>(sb), &simplex, nullptr);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = pa;
    input.m_transformB = pb;
    btPointCollector closest;
    gjk.getClosestPoints(input, closest, nullptr);
    return !closest.m_hasResult || closest.m_distance <= gContactBreakingThreshold;
  }
  // A mesh: Bullet's test of the pair, each side standing in for itself alone.
  btCollisionObject objects[2];
  objects[0].setCollisionShape(const_cast<btCollisionShape*>(sa));
  objects[0].setWorldTransform(pa);
  objects[1].setCollisionShape(const_cast<btCollisionShape*>(sb));
  objects[1].setWorldTransform(pb);
  struct Near : btCollisionWorld::ContactResultCallback {
    bool near = false;
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
      if (p.getDistance() <= m_closestDistanceThreshold) near = true;
      return 0;
    }
  } probe;
  probe.m_closestDistanceThreshold = gContactBreakingThreshold;
  world_->contactPairTest(&objects[0], &objects[1], probe);
  return probe.near;
}

void PhysicsWorld::DispatchContacts() {
  // Set aside: handlers may query the world, whose lists must stay as they are.
  std::vector<ContactPair>& pairs = dispatching_;
  pairs.clear();
  pairs.swap(entered_);
  for (ContactPair& pair : pairs) {
    // A collider that left the world in the handlers of an earlier pair takes no part any
    // more; within a pair both sides hear of it, whatever the first side's handler did.
    if (pair.low->world_ != this || pair.high->world_ != this) continue;
    Collider& low = *pair.low;
    Collider& high = *pair.high;
    if (pair.key.trigger) {
      Send(low, receivers_, [&](Component& c) { c.OnTriggerEnter(high); });
      Send(high, receivers_, [&](Component& c) { c.OnTriggerEnter(low); });
    } else {
      const Collision forLow = Seen(pair, false);
      Send(low, receivers_, [&](Component& c) { c.OnCollisionEnter(forLow); });
      const Collision forHigh = Seen(pair, true);
      Send(high, receivers_, [&](Component& c) { c.OnCollisionEnter(forHigh); });
    }
  }
}

}  // namespace engine
