// Contact and trigger enter events: found by walking Bullet's manifolds after the step and
// comparing with the pairs that touched after the step before; raised afterwards, outside
// every Bullet callback, in the order of the pairs' collider ids.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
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
    const int n = m->getNumContacts();
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      Collider* c0 = ColliderOf(m->getBody0(), p.m_index0);
      Collider* c1 = ColliderOf(m->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->isTrigger() || c1->isTrigger();
      // A trigger is entered when the shapes overlap. A solid pair touches from its first
      // point until Bullet drops the last one, 2 cm apart: two cars grazing or a box
      // settling hover around zero and must not enter again at every wobble.
      if (trigger && p.getDistance() > 0) continue;
      ContactKey key{std::min(c0->id(), c1->id()), std::max(c0->id(), c1->id()), trigger};
      touches.push_back({key, c0, c1, ToGlm((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f),
                         ToGlm(p.m_normalWorldOnB), p.getDistance()});
    }
  }
  // Stable: within a pair the points keep Bullet's order, so the first contact is Bullet's first.
  std::stable_sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.key < b.key; });

  std::vector<TouchingPair>& now = nowTouching_;
  now.clear();
  entered_.clear();
  auto touchedBefore = [this](const ContactKey& key) {
    return std::binary_search(touching_.begin(), touching_.end(), TouchingPair{key},
                              [](const TouchingPair& a, const TouchingPair& b) { return a.key < b.key; });
  };
  for (size_t i = 0; i < touches.size();) {
    const ContactKey key = touches[i].key;
    size_t end = i;
    while (end < touches.size() && touches[end].key == key) ++end;
    Collider* low = touches[i].c0->id() == key.low ? touches[i].c0 : touches[i].c1;
    Collider* high = low == touches[i].c0 ? touches[i].c1 : touches[i].c0;
    now.push_back({key, low, high});
    if (!touchedBefore(key)) {
      ContactPair pair;
      pair.key = key;
      pair.low = low;
      pair.high = high;
      for (size_t k = i; k < end; ++k) {
        const Touch& t = touches[k];
        pair.points.push_back({t.point, t.c0 == low ? t.normal : -t.normal, t.separation, low, high});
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

bool PhysicsWorld::StillNear(const Collider& a, const Collider& b) {
  // A batch's member stands in for itself: the whole batch would be tested child by child.
  btCollisionObject standIn[2];
  auto objectOf = [&standIn](const Collider& c, int side) -> btCollisionObject* {
    if (c.solo_) return c.solo_->inWorld ? c.solo_->object.get() : nullptr;
    if (c.batch_) {
      if (!c.batch_->inWorld) return nullptr;
      const auto* compound = static_cast<const btCompoundShape*>(c.batch_->shape.get());
      standIn[side].setCollisionShape(const_cast<btCollisionShape*>(compound->getChildShape(c.batchIndex_)));
      standIn[side].setWorldTransform(compound->getChildTransform(c.batchIndex_));
      return &standIn[side];
    }
    const Rigidbody* rb = c.attachedRigidbody();
    return rb && rb->unit_ && rb->unit_->inWorld ? rb->unit_->object.get() : nullptr;
  };
  btCollisionObject* oa = objectOf(a, 0);
  btCollisionObject* ob = objectOf(b, 1);
  if (!oa || !ob) return false;
  struct Near : btCollisionWorld::ContactResultCallback {
    const Collider* a;
    const Collider* b;
    const btCollisionObject* standIn;  // of the two
    bool near = false;
    const Collider* At(const btCollisionObjectWrapper* w, int index) const {
      const btCollisionObject* o = w->getCollisionObject();
      if (o == standIn) return a;
      if (o == standIn + 1) return b;
      return ColliderOf(o, index);
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      const Collider* c0 = At(w0, i0);
      const Collider* c1 = At(w1, i1);
      if (((c0 == a && c1 == b) || (c0 == b && c1 == a)) && p.getDistance() <= m_closestDistanceThreshold) near = true;
      return 0;
    }
  } probe;
  probe.a = &a;
  probe.b = &b;
  probe.standIn = standIn;
  probe.m_closestDistanceThreshold = gContactBreakingThreshold;
  world_->contactPairTest(oa, ob, probe);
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
