#pragma once
// Private to engine/physics: Bullet's collision of a static batch (a town's houses, kerbs or
// roads as one compound standing in world space) with one other object. Bullet's own compound
// algorithms walk the batch's tree down to the object, or walk every child of the batch, at
// every step; this finds the few children near the object's parts in the batch's grid, keeps
// Bullet's algorithm for each pair of a child and a part whose bounds meet, and drops it when
// they part. Contacts name the child and the part as Bullet's compounds name them.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine::physics_internal {

class BatchCollision : public btCollisionAlgorithm {
 public:
  // Makes a BatchCollision for a pair with a batch on either side, and Bullet's own algorithm
  // (fallback) for any other pair of the same shape types.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* fallback = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };
  // Puts a CreateFunc for each pair of a compound and a shape colliders make; funcs keeps them.
  static void Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                       std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>>& funcs);

  explicit BatchCollision(const btCollisionAlgorithmConstructionInfo& info);
  ~BatchCollision() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

 private:
  struct Touching {
    int child;  // of the batch
    int part;   // of the other object's compound, or -1 for the object itself
    btCollisionAlgorithm* algorithm;
    bool met;  // this step
  };
  void RefreshContacts(btManifoldResult& result);
  void Meet(const btCollisionObjectWrapper& batch, const btCollisionObjectWrapper& other, bool batchFirst,
            const btDispatcherInfo& info, btManifoldResult& result, int child, int part,
            const btTransform& partPose, const btCollisionShape& partShape);
  void Drop(Touching& t);

  std::vector<Touching> touching_;
  btManifoldArray manifolds_;  // reused by each refresh
  int revision_ = -1;  // of the batch's compound, when the children were last met
};

}  // namespace engine::physics_internal
