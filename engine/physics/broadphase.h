#pragma once
// Private to engine/physics: Bullet's tree broadphase, with the static objects as wide as a
// town (a batch of houses, the road mesh, a ground) in a list beside its two trees. In a tree
// such an object widens every node above it to the size of the town, so each ray and each
// update of a moving body would walk down through all of them; beside the trees it costs
// one box test. Pairs, rays and box tests see the listed objects as they would in a tree.
#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace engine::physics_internal {

class Broadphase : public btDbvtBroadphase {
 public:
  Broadphase() = default;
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
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override;

  // Objects in the list, for tests.
  int wideCount() const { return static_cast<int>(wide_.size()); }

 private:
  static bool Wide(const btVector3& aabbMin, const btVector3& aabbMax, const void* userPtr);
  static bool Listed(const btBroadphaseProxy* proxy);
  // Takes a proxy of a tree out of it into the list; its pairs stay.
  void List(btDbvtProxy* proxy);
  void PairWithTrees(btDbvtProxy* wide);
  void PairWithWide(btDbvtProxy* proxy);

  std::vector<btDbvtProxy*> wide_;  // in order of listing; each with a leaf of its own, in no tree
};

}  // namespace engine::physics_internal
