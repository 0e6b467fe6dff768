#include "engine/physics/broadphase.h"

#include <algorithm>

#include <LinearMath/btAabbUtil2.h>

namespace engine::physics_internal {

namespace {

constexpr btScalar kWide = 150;  // metres across: a few blocks of a town
constexpr int kListedStage = -1;  // a listed proxy's stage, which no tree's proxy has

// A pair for each leaf of a tree that the listed proxy overlaps.
struct PairTo : btDbvt::ICollide {
  btOverlappingPairCache* pairs = nullptr;
  btDbvtProxy* wide = nullptr;
  void Process(const btDbvtNode* leaf) override { pairs->addOverlappingPair(static_cast<btDbvtProxy*>(leaf->data), wide); }
};

}  // namespace

Broadphase::~Broadphase() {
  for (btDbvtProxy* p : wide_) {
    delete p->leaf;
    btAlignedFree(p);
  }
}

bool Broadphase::Wide(const btVector3& aabbMin, const btVector3& aabbMax, const void* userPtr) {
  const auto* o = static_cast<const btCollisionObject*>(userPtr);
  if (!o || !o->isStaticObject()) return false;
  return aabbMax.x() - aabbMin.x() > kWide || aabbMax.z() - aabbMin.z() > kWide;
}

bool Broadphase::Listed(const btBroadphaseProxy* proxy) {
  return static_cast<const btDbvtProxy*>(proxy)->stage == kListedStage;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                                                         collisionFilterGroup, collisionFilterMask,
                                                                         dispatcher));
  // Bullet has paired it with the trees' proxies already.
  if (Wide(aabbMin, aabbMax, userPtr)) List(proxy);
  PairWithWide(proxy);
  return proxy;
}

void Broadphase::List(btDbvtProxy* proxy) {
  m_sets[proxy->stage == STAGECOUNT ? 1 : 0].remove(proxy->leaf);
  // Out of its stage's list, as Bullet's own list keeping does it.
  btDbvtProxy*& list = m_stageRoots[proxy->stage];
  if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
  else list = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  proxy->links[0] = proxy->links[1] = nullptr;
  proxy->leaf = new btDbvtNode();
  proxy->leaf->volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
  proxy->leaf->parent = nullptr;
  proxy->leaf->childs[0] = proxy->leaf->childs[1] = nullptr;
  proxy->leaf->data = proxy;
  proxy->stage = kListedStage;
  wide_.push_back(proxy);
}

void Broadphase::PairWithTrees(btDbvtProxy* wide) {
  PairTo pair;
  pair.pairs = m_paircache;
  pair.wide = wide;
  for (btDbvt& set : m_sets) set.collideTV(set.m_root, wide->leaf->volume, pair);
}

void Broadphase::PairWithWide(btDbvtProxy* proxy) {
  for (btDbvtProxy* w : wide_)
    if (w != proxy && Intersect(w->leaf->volume, proxy->leaf->volume)) m_paircache->addOverlappingPair(proxy, w);
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (!Listed(proxy)) {
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    return;
  }
  std::erase(wide_, proxy);
  m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  delete proxy->leaf;
  btAlignedFree(proxy);
  m_needcleanup = true;
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (Listed(proxy)) {
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->leaf->volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    m_needcleanup = true;  // pairs it has left go
    PairWithTrees(proxy);
    PairWithWide(proxy);
    return;
  }
  const btDbvtNode* leaf = proxy->leaf;
  const btDbvtVolume volume = leaf->volume;
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  // Where the tree kept its leaf as it was, its pairs are as they were; else Bullet has
  // paired it with the trees' proxies.
  if (proxy->leaf == leaf && !NotEqual(proxy->leaf->volume, volume)) return;
  if (Wide(aabbMin, aabbMax, proxy->m_clientObject)) List(proxy);  // a batch grown to a town
  PairWithWide(proxy);
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
  if (m_sets[0].m_root || m_sets[1].m_root) btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
  btVector3 bounds[2];
  for (btDbvtProxy* w : wide_) {
    bounds[0] = w->leaf->volume.Mins() - aabbMax;
    bounds[1] = w->leaf->volume.Maxs() - aabbMin;
    btScalar tmin = 1;
    if (btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0, callback.m_lambda_max))
      callback.process(w);
  }
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (btDbvtProxy* w : wide_)
    if (Intersect(w->leaf->volume, bounds)) callback.process(w);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
  const bool trees = m_sets[0].m_root || m_sets[1].m_root;
  for (size_t i = 0; i < wide_.size(); ++i) {
    if (i == 0 && !trees) {
      aabbMin = wide_[i]->m_aabbMin;
      aabbMax = wide_[i]->m_aabbMax;
      continue;
    }
    aabbMin.setMin(wide_[i]->m_aabbMin);
    aabbMax.setMax(wide_[i]->m_aabbMax);
  }
}

void Broadphase::resetPool(btDispatcher* dispatcher) {
  // Bullet starts its trees afresh only when they are empty: so with the list.
  if (wide_.empty()) btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace engine::physics_internal
