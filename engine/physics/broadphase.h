#pragma once
// Private to engine/physics: Bullet's tree broadphase, in three parts that share one set of
// pairs. The static objects as wide as a town (a batch of houses, the road mesh, a ground)
// wait in a list beside the trees: in a tree such an object widens every node above it to
// the size of the town, so each ray and each update of a moving body would walk down through
// all of them; beside the trees it costs one box test. Triggers (a town's walkers are made of
// them) have trees of their own, which the engine's rays, blind to triggers, leave out.
// Pairs, rays and box tests see every object as they would in one tree. The solid tree
// counts its objects by layer, so a ray for layers it holds nothing of (a wheel's, for the
// road and the ground, which lie in the list) skips it.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine::physics_internal {

class Broadphase : public btDbvtBroadphase {
 public:
  Broadphase();
  ~Broadphase() override;
  Broadphase(const Broadphase&) = delete;
  Broadphase& operator=(const Broadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  // Like rayTest, minus the triggers (most of them: a wide one is in the list), and minus
  // the solid tree when it holds nothing on the layers of mask.
  void raySolids(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback, uint32_t mask);
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override;

  // Objects in the list, and in the triggers' trees, for tests.
  int wideCount() const { return static_cast<int>(wide_.size()); }
  int triggerCount() const { return triggers_.m_sets[0].m_leaves + triggers_.m_sets[1].m_leaves; }

 private:
  static bool Wide(const btVector3& aabbMin, const btVector3& aabbMax, const void* userPtr);
  static bool Listed(const btBroadphaseProxy* proxy);
  bool InTriggers(const btDbvtProxy* proxy) const;
  // Takes a proxy of a part's trees out of them into the list; its pairs stay.
  void List(btDbvtProxy* proxy, btDbvtBroadphase& part);
  // Pairs of a proxy whose leaf is new or moved with the objects outside its own part.
  void PairAcross(btDbvtProxy* proxy, btDbvtBroadphase& part);
  void PairWithTrees(btDbvtProxy* proxy, btDbvtBroadphase& part);
  void PairWithWide(btDbvtProxy* proxy);
  void RayWide(const btVector3& rayFrom, btBroadphaseRayCallback& callback, const btVector3& aabbMin,
               const btVector3& aabbMax, uint32_t mask);
  // The layers a ray may meet in a proxy's object.
  static uint32_t LayersOf(const btBroadphaseProxy* proxy);
  // Counts a proxy of the solid tree in or out by its layers.
  void CountInTree(const btBroadphaseProxy* proxy, int delta);

  btDbvtBroadphase triggers_;
  std::vector<btDbvtProxy*> wide_;  // in order of listing; each with a leaf of its own, in no tree
  std::array<int, 32> inTree_{};   // the solid tree's proxies on each layer
  uint32_t treeLayers_ = 0;        // the layers with any
  btAlignedObjectArray<const btDbvtNode*> pairStack_, rayStack_, boxStack_;  // reused: no allocation per walk
};

}  // namespace engine::physics_internal
