/*
 * Files each object's proxy in the solid trees, the triggers' trees or the list of wide static
 * objects, and keeps pairs and queries whole across the three. A new or moved proxy goes first
 * through Bullet's own code for its part, which pairs it within that part; it is then paired with
 * the other part and the list, and listed last if it is wide. Listing is one way: the proxy stays
 * listed until it is destroyed, even if its box shrinks. Queries run over the trees, then the
 * list, and report to one callback.
 */
#include "engine/physics/broadphase.h"

#include <algorithm>

#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/internal.h"

namespace engine::physics_internal {

namespace {

constexpr btScalar kWide = 150;  // metres across: a few blocks of a town
// Bullet uses a stage as an index into its lists, from 0 to STAGECOUNT, so a negative one cannot
// clash.
constexpr int kListedStage = -1;  // a listed proxy's stage, which no tree's proxy has

// A pair of the proxy with each leaf met.
struct PairTo : btDbvt::ICollide {
  btOverlappingPairCache* pairs = nullptr;
  btDbvtProxy* proxy = nullptr;
  void Process(const btDbvtNode* leaf) override {
    if (leaf != proxy->leaf) pairs->addOverlappingPair(static_cast<btDbvtProxy*>(leaf->data), proxy);
  }
};

struct BoxTo : btDbvt::ICollide {
  btBroadphaseAabbCallback* callback = nullptr;
  void Process(const btDbvtNode* leaf) override { callback->process(static_cast<btDbvtProxy*>(leaf->data)); }
};

struct RayTo : btDbvt::ICollide {
  btBroadphaseRayCallback* callback = nullptr;
  void Process(const btDbvtNode* leaf) override { callback->process(static_cast<btDbvtProxy*>(leaf->data)); }
};

}  // namespace

// The base, built first, makes the pair cache and owns it; triggers_ only borrows it, and as a
// member is destroyed before it.
Broadphase::Broadphase() : triggers_(m_paircache) {}

// A listed proxy is in no tree, so it is freed here: its leaf came from new in List, its own
// memory from Bullet's aligned allocator.
Broadphase::~Broadphase() {
  for (btDbvtProxy* p : wide_) {
    delete p->leaf;
    btAlignedFree(p);
  }
}

// Height does not count, and one long side is enough: a static box of 151 by 10 metres is wide,
// one of 150 by 150 is not. Moving objects stay in the trees whatever their size.
bool Broadphase::Wide(const btVector3& aabbMin, const btVector3& aabbMax, const void* userPtr) {
  const auto* o = static_cast<const btCollisionObject*>(userPtr);
  if (!o || !o->isStaticObject()) return false;
  return aabbMax.x() - aabbMin.x() > kWide || aabbMax.z() - aabbMin.z() > kWide;
}

bool Broadphase::Listed(const btBroadphaseProxy* proxy) {
  return static_cast<const btDbvtProxy*>(proxy)->stage == kListedStage;
}

// Climbs from the leaf to its root and compares that with the triggers' two roots. Ask only for a
// proxy in a tree: a listed one's leaf has no parent and would pass for a solid.
bool Broadphase::InTriggers(const btDbvtProxy* proxy) const {
  const btDbvtNode* n = proxy->leaf;
  while (n->parent) n = n->parent;
  return n == triggers_.m_sets[0].m_root || n == triggers_.m_sets[1].m_root;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
  const auto* o = static_cast<const btCollisionObject*>(userPtr);
  // An object without contact response is a trigger; a proxy without an object counts as solid.
  btDbvtBroadphase& part = o && !o->hasContactResponse() ? triggers_ : *this;
  // One count of ids over both parts: pairs are told apart by their proxies' ids.
  part.m_gid = std::max(m_gid, triggers_.m_gid);
  // The qualified name bypasses the virtual call, which for the solid part would come straight
  // back to this method without end.
  auto* proxy = static_cast<btDbvtProxy*>(part.btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                                                        collisionFilterGroup, collisionFilterMask,
                                                                        dispatcher));
  m_gid = triggers_.m_gid = part.m_gid;
  if (&part == this) CountInTree(proxy, +1);
  // Its part has paired it with its own trees.
  PairAcross(proxy, part);
  if (Wide(aabbMin, aabbMax, userPtr)) List(proxy, part);
  return proxy;
}

uint32_t Broadphase::LayersOf(const btBroadphaseProxy* proxy) {
  // Ours by what they hold; anyone else's by its group.
  const Unit* u = UnitOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return u ? u->rayLayers : static_cast<uint32_t>(proxy->m_collisionFilterGroup);
}

// With layers 0b101 and delta +1, the counts of layers 0 and 2 rise and both bits are set in
// treeLayers_; a bit clears when its count is back at 0. The layers are read anew at each call, so
// the counts balance only if a proxy leaves with the layers it came with.
void Broadphase::CountInTree(const btBroadphaseProxy* proxy, int delta) {
  const uint32_t layers = LayersOf(proxy);
  for (size_t layer = 0; layer < inTree_.size(); ++layer) {
    if (!((layers >> layer) & 1u)) continue;
    inTree_[layer] += delta;
    if (inTree_[layer] > 0) treeLayers_ |= 1u << layer;
    else treeLayers_ &= ~(1u << layer);
  }
}

void Broadphase::PairAcross(btDbvtProxy* proxy, btDbvtBroadphase& part) {
  PairWithTrees(proxy, &part == this ? triggers_ : *this);
  PairWithWide(proxy);
}

// Reads the proxy's leaf volume, so the leaf must be up to date. Meeting an old pair again does no
// harm: the cache keeps one entry for two proxies.
void Broadphase::PairWithTrees(btDbvtProxy* proxy, btDbvtBroadphase& part) {
  PairTo pair;
  pair.pairs = m_paircache;
  pair.proxy = proxy;
  for (btDbvt& set : part.m_sets)
    if (set.m_root) set.collideTVNoStackAlloc(set.m_root, proxy->leaf->volume, pairStack_, pair);
}

void Broadphase::PairWithWide(btDbvtProxy* proxy) {
  for (btDbvtProxy* w : wide_)
    if (w != proxy && Intersect(w->leaf->volume, proxy->leaf->volume)) m_paircache->addOverlappingPair(proxy, w);
}

void Broadphase::List(btDbvtProxy* proxy, btDbvtBroadphase& part) {
  if (&part == this) CountInTree(proxy, -1);
  // Stage STAGECOUNT marks Bullet's second tree, of objects at rest; other stages are in the
  // first. Removing the leaf gives its node back to the tree, so the proxy needs a new one below.
  part.m_sets[proxy->stage == STAGECOUNT ? 1 : 0].remove(proxy->leaf);
  // Out of its stage's list, as Bullet's own list keeping does it.
  btDbvtProxy*& list = part.m_stageRoots[proxy->stage];
  if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
  else list = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  proxy->links[0] = proxy->links[1] = nullptr;
  // Bullet's pair cleanup compares the leaf volumes of both proxies, so a listed proxy needs a
  // leaf even outside the trees. Pairs point to proxies, not leaves, and so outlive the change.
  proxy->leaf = new btDbvtNode();
  proxy->leaf->volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
  proxy->leaf->parent = nullptr;
  proxy->leaf->childs[0] = proxy->leaf->childs[1] = nullptr;
  proxy->leaf->data = proxy;
  // Set only now, since the old stage was needed above to choose the tree and the list.
  proxy->stage = kListedStage;
  wide_.push_back(proxy);
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (!Listed(proxy)) {
    if (InTriggers(proxy)) {
      triggers_.btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    } else {
      // Before Bullet's call, which frees the proxy that the layers are read from.
      CountInTree(proxy, -1);
      btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    return;
  }
  std::erase(wide_, proxy);
  m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  delete proxy->leaf;
  btAlignedFree(proxy);
  m_needcleanup = true;
}

// A listed proxy is paired anew with everything at each call. One in a tree costs more only when
// its leaf changes: Bullet may keep a leaf larger than the box, so small moves can stay inside it.
void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (Listed(proxy)) {
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->leaf->volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    m_needcleanup = true;  // pairs it has left go
    PairWithTrees(proxy, *this);
    PairWithTrees(proxy, triggers_);
    PairWithWide(proxy);
    return;
  }
  btDbvtBroadphase& part = InTriggers(proxy) ? triggers_ : *this;
  const btDbvtNode* leaf = proxy->leaf;
  // A copy, because Bullet may change the leaf's volume in place.
  const btDbvtVolume volume = leaf->volume;
  part.btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  // Where its tree kept its leaf as it was, its pairs are as they were; else its part has
  // paired it with its own trees.
  if (proxy->leaf == leaf && !NotEqual(proxy->leaf->volume, volume)) return;
  PairAcross(proxy, part);
  if (Wide(aabbMin, aabbMax, proxy->m_clientObject)) List(proxy, part);  // a batch grown to a town
}

void Broadphase::RayWide(const btVector3& rayFrom, btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                         const btVector3& aabbMax, uint32_t mask) {
  btVector3 bounds[2];
  for (btDbvtProxy* w : wide_) {
    if (!(LayersOf(w) & mask)) continue;
    // Growing the object's box by the query's lets the sweep be tested as a bare ray: an object
    // from 10 to 20 and a query box from -1 to 1 give 9 to 21.
    bounds[0] = w->leaf->volume.Mins() - aabbMax;
    bounds[1] = w->leaf->volume.Maxs() - aabbMin;
    btScalar tmin = 1;
    if (btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0, callback.m_lambda_max))
      callback.process(w);
  }
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
  if (m_sets[0].m_root || m_sets[1].m_root) btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
  if (triggers_.m_sets[0].m_root || triggers_.m_sets[1].m_root)
    triggers_.btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
  RayWide(rayFrom, callback, aabbMin, aabbMax, ~0u);
}

// The mask decides whether the trees are walked at all, but does not sift their leaves: with
// treeLayers_ 0b011, mask 0b010 also hands over objects on layer 0 alone, so the callback must
// filter. Listed objects are sifted one by one.
void Broadphase::raySolids(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                           uint32_t mask) {
  const btVector3 none(0, 0, 0);
  RayTo ray;
  ray.callback = &callback;
  if (treeLayers_ & mask)
    for (btDbvt& set : m_sets)
      if (set.m_root)
        set.rayTestInternal(set.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                            callback.m_lambda_max, none, none, rayStack_, ray);
  RayWide(rayFrom, callback, none, none, mask);
}

// Tree leaves can be larger than their objects' boxes, so the callback may get an object that lies
// just outside the bounds.
void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  BoxTo box;
  box.callback = &callback;
  for (btDbvtBroadphase* part : {static_cast<btDbvtBroadphase*>(this), &triggers_})
    for (btDbvt& set : part->m_sets)
      if (set.m_root) set.collideTVNoStackAlloc(set.m_root, bounds, boxStack_, box);
  for (btDbvtProxy* w : wide_)
    if (Intersect(w->leaf->volume, bounds)) callback.process(w);
}

// Both parts must run: each has its own stages and cleanup flag, though they clean the same pairs.
void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  triggers_.btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  auto merge = [&](const btVector3& low, const btVector3& high) {
    // The first box overwrites the outputs, whose incoming values mean nothing.
    if (!any) aabbMin = low, aabbMax = high;
    aabbMin.setMin(low);
    aabbMax.setMax(high);
    any = true;
  };
  for (const btDbvtBroadphase* part : {static_cast<const btDbvtBroadphase*>(this), &triggers_})
    for (const btDbvt& set : part->m_sets)
      if (set.m_root) merge(set.m_root->volume.Mins(), set.m_root->volume.Maxs());
  for (const btDbvtProxy* w : wide_) merge(w->m_aabbMin, w->m_aabbMax);
  if (!any) aabbMin = aabbMax = btVector3(0, 0, 0);
}

// Bullet's reset also sets the id count back to 0. Done while another part still held proxies, it
// could give new ones ids already in use, and the shared cache would mix up their pairs.
void Broadphase::resetPool(btDispatcher* dispatcher) {
  // Bullet starts its trees afresh only when they are empty: so with the other parts.
  if (!wide_.empty() || triggerCount() > 0 || m_sets[0].m_leaves + m_sets[1].m_leaves > 0) return;
  btDbvtBroadphase::resetPool(dispatcher);
  triggers_.btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace engine::physics_internal
