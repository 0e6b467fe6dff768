/*
 * Collides a batch, one compound of many children, with another shape by testing only the children
 * near it. Register puts a create function in front of Bullet's own for each handled shape pair,
 * and pairs without a batch go on to Bullet's. In each step processCollision refreshes the kept
 * contacts, asks the unit's grid which children lie near each part of the other body, and lets
 * Meet run one Bullet algorithm per child and part. Those algorithms live in touching_ from step
 * to step, so their contacts persist until the bounds part or the compound's revision changes.
 */
#include "engine/physics/batch_collision.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "engine/physics/internal.h"

namespace engine::physics_internal {

namespace {

// The batch's own compound: the children of a batch met by Bullet's own compound algorithms
// are boxes, which come to no CreateFunc of ours.
bool IsBatch(const btCollisionObjectWrapper& w) {
  const Unit* u = UnitOf(w.getCollisionObject());
  return u && u->batch && w.getCollisionShape() == u->shape.get();
}

}  // namespace

btCollisionAlgorithm* BatchCollision::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                           const btCollisionObjectWrapper* body0,
                                                                           const btCollisionObjectWrapper* body1) {
  if (!IsBatch(*body0) && !IsBatch(*body1)) return fallback->CreateCollisionAlgorithm(info, body0, body1);
  // The memory comes from the dispatcher, so the object is constructed in place and must go back
  // through freeCollisionAlgorithm, never delete.
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BatchCollision));
  return new (memory) BatchCollision(info);
}

void BatchCollision::Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                              std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>>& funcs) {
  // A compound against the shapes colliders make; meshes are static and never meet a batch.
  constexpr int kCompound = COMPOUND_SHAPE_PROXYTYPE;
  // Mixed pairs are listed in both orders because the dispatcher looks up its create function by
  // the ordered pair of shape types.
  const std::pair<int, int> pairs[] = {{kCompound, kCompound},
                                       {kCompound, BOX_SHAPE_PROXYTYPE},     {BOX_SHAPE_PROXYTYPE, kCompound},
                                       {kCompound, SPHERE_SHAPE_PROXYTYPE},  {SPHERE_SHAPE_PROXYTYPE, kCompound},
                                       {kCompound, CAPSULE_SHAPE_PROXYTYPE}, {CAPSULE_SHAPE_PROXYTYPE, kCompound}};
  for (auto [a, b] : pairs) {
    auto f = std::make_unique<CreateFunc>();
    // Taken from the configuration, not the dispatcher, so the fallback is Bullet's own function
    // and not one registered here.
    f->fallback = config.getCollisionAlgorithmCreateFunc(a, b);
    dispatcher.registerCollisionCreateFunc(a, b, f.get());
    // The dispatcher keeps only the raw pointer; funcs owns the object and has to outlive the
    // dispatcher's use of it.
    funcs.push_back(std::move(f));
  }
}

BatchCollision::BatchCollision(const btCollisionAlgorithmConstructionInfo& info) : btCollisionAlgorithm(info) {}

BatchCollision::~BatchCollision() {
  for (Touching& t : touching_) Drop(t);
}

// Undoes findAlgorithm: the destructor is run by hand, then the memory returns to the dispatcher.
// The entry is left with a null algorithm, so callers must remove it from touching_ before
// anything walks the list again.
void BatchCollision::Drop(Touching& t) {
  t.algorithm->~btCollisionAlgorithm();
  m_dispatcher->freeCollisionAlgorithm(t.algorithm);
  t.algorithm = nullptr;
}

void BatchCollision::getAllContactManifolds(btManifoldArray& manifolds) {
  for (const Touching& t : touching_) t.algorithm->getAllContactManifolds(manifolds);
}

// As Bullet's compounds do before they look again: the contacts kept from the last step are
// moved with their objects, and those that have parted are dropped.
void BatchCollision::RefreshContacts(btManifoldResult& result) {
  for (const Touching& t : touching_) {
    manifolds_.resize(0);
    t.algorithm->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i) {
      if (!manifolds_[i]->getNumContacts()) continue;
      // refreshContactPoints works on whichever manifold the result holds, so each is lent to it
      // in turn and then taken away, leaving none set for the algorithms that follow.
      result.setPersistentManifold(manifolds_[i]);
      result.refreshContactPoints();
      result.setPersistentManifold(nullptr);
    }
  }
}

void BatchCollision::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      const btDispatcherInfo& info, btManifoldResult* result) {
  // When both bodies are batches, body0 plays the batch and body1 is taken apart as an ordinary
  // compound.
  const bool batchFirst = IsBatch(*body0);
  const btCollisionObjectWrapper& batch = batchFirst ? *body0 : *body1;
  const btCollisionObjectWrapper& other = batchFirst ? *body1 : *body0;
  Unit& unit = *UnitOf(batch.getCollisionObject());
  const auto& compound = static_cast<const btCompoundShape&>(*batch.getCollisionShape());
  // A child joined or left: the children's numbers have moved.
  if (compound.getUpdateRevision() != revision_) {
    // Entries are keyed by child number, so after a renumbering an old one would pair its contacts
    // with a different child. All are dropped before the refresh, and Meet finds them anew.
    for (Touching& t : touching_) Drop(t);
    touching_.clear();
    revision_ = compound.getUpdateRevision();
  }
  RefreshContacts(*result);
  for (Touching& t : touching_) t.met = false;
  if (!unit.grid.built()) unit.grid.Build(compound);
  // The children whose bounds meet each part's, by the grid (the batch stands in world space).
  const btScalar reach = result->m_closestPointDistanceThreshold;
  auto meet = [&](int part, const btTransform& pose, const btCollisionShape& shape) {
    btVector3 low, high;
    shape.getAabb(pose, low, high);
    low -= btVector3(reach, reach, reach);
    high += btVector3(reach, reach, reach);
    unit.grid.Box(low, high, [&](int child) { Meet(batch, other, batchFirst, info, *result, child, part, pose, shape); });
  };
  if (other.getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    const auto& parts = static_cast<const btCompoundShape&>(*other.getCollisionShape());
    // Each part is looked up on its own, so child 5 near parts 0 and 1 gets two entries, (5, 0)
    // and (5, 1). A single shape uses part -1, which no compound child can have.
    for (int k = 0; k < parts.getNumChildShapes(); ++k)
      meet(k, other.getWorldTransform() * parts.getChildTransform(k), *parts.getChildShape(k));
  } else {
    meet(-1, other.getWorldTransform(), *other.getCollisionShape());
  }
  // Pairs whose bounds have parted go, with their contacts.
  std::erase_if(touching_, [this](Touching& t) {
    // Still false only if no grid query of this step led to Meet for this child and part.
    if (t.met) return false;
    Drop(t);
    return true;
  });
}

void BatchCollision::Meet(const btCollisionObjectWrapper& batch, const btCollisionObjectWrapper& other, bool batchFirst,
                          const btDispatcherInfo& info, btManifoldResult& result, int child, int part,
                          const btTransform& partPose, const btCollisionShape& partShape) {
  const auto& compound = static_cast<const btCompoundShape&>(*batch.getCollisionShape());
  const btTransform childPose = batch.getWorldTransform() * compound.getChildTransform(child);
  const btCollisionObjectWrapper childWrap(&batch, compound.getChildShape(child), batch.getCollisionObject(), childPose,
                                           -1, child);
  const btCollisionObjectWrapper partWrap(&other, &partShape, other.getCollisionObject(), partPose, -1, part);
  // The wrappers keep the order of the original bodies, since an algorithm is chosen by the
  // ordered types and the result tells its sides A and B apart by it.
  const btCollisionObjectWrapper* w0 = batchFirst ? &childWrap : &partWrap;
  const btCollisionObjectWrapper* w1 = batchFirst ? &partWrap : &childWrap;
  auto it = std::find_if(touching_.begin(), touching_.end(),
                         [&](const Touching& t) { return t.child == child && t.part == part; });
  if (it == touching_.end()) {
    // No manifold is shared: null makes the algorithm obtain its own, so each child and part pair
    // keeps separate contacts.
    btCollisionAlgorithm* algorithm = m_dispatcher->findAlgorithm(w0, w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    // Nothing is recorded for a pair without an algorithm, so it is looked up again the next time
    // the bounds meet.
    if (!algorithm) return;
    touching_.push_back({child, part, algorithm, true});
    it = touching_.end() - 1;
  } else {
    it->met = true;
  }
  // The result speaks of the child and the part while they are measured.
  const btCollisionObjectWrapper* keep0 = result.getBody0Wrap();
  const btCollisionObjectWrapper* keep1 = result.getBody1Wrap();
  result.setBody0Wrap(w0);
  result.setBody1Wrap(w1);
  result.setShapeIdentifiersA(-1, batchFirst ? child : part);
  result.setShapeIdentifiersB(-1, batchFirst ? part : child);
  it->algorithm->processCollision(w0, w1, info, &result);
  // The child and part wrappers are locals of this call, so leaving them in the result would give
  // the caller dangling pointers.
  result.setBody0Wrap(keep0);
  result.setBody1Wrap(keep1);
}

}  // namespace engine::physics_internal
