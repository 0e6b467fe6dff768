#pragma once
// Private to engine/physics: one of the engine's ray casts. The broadphase hands it the solid
// objects whose bounds the ray crosses, as it would Bullet's own rayTest; it measures the
// colliders in them on the layers asked for and keeps the closest hit. Boxes are measured
// exactly, where Bullet's iterative casts lose centimetres (and whole hits) on boxes as big
// as a road or a ground; a static batch is walked by its grid, not Bullet's tree over its
// boxes. On a town that is some ten times quicker than Bullet's rayTest for the rays the game
// casts most, a wheel's onto the road (the physics bench compares the two).
#include <btBulletCollisionCommon.h>

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {
class Collider;
struct RaycastHit;
}  // namespace engine

namespace engine::physics_internal {

struct Unit;

class RayCast : public btBroadphaseRayCallback {
 public:
  // direction: a unit vector; reach: finite.
  RayCast(glm::vec3 origin, glm::vec3 direction, float reach, uint32_t mask);

  const btVector3& from() const { return from_; }
  btVector3 to() const { return from_ + dir_ * reach_; }
  // One object the broadphase found on the ray.
  bool process(const btBroadphaseProxy* proxy) override;
  // The closest hit, if any.
  bool Result(RaycastHit& hit) const;

 private:
  void Body(btCollisionObject& o, const Unit& u);
  void Batch(btCollisionObject& o, Unit& u);
  void Shape(btCollisionObject& o, const btCollisionShape& shape, const btTransform& pose, Collider* c);
  bool Cast(btCollisionObject& o, const btCollisionShape& shape, const btTransform& pose, float& d, btVector3& n) const;
  void Take(float d, const btVector3& n, Collider* c);
  bool Sees(const Collider& c) const;
  // How far the ray still matters: to the closest hit so far.
  float Within() const { return found_ ? best_ : reach_; }

  glm::vec3 origin_, direction_;
  btVector3 from_, dir_;
  float reach_;
  uint32_t mask_;
  bool found_ = false;
  float best_ = 0;
  btVector3 normal_{0, 0, 0};
  Collider* collider_ = nullptr;  // the closest hit: a cast lasts one query, the colliders outlive it
};

}  // namespace engine::physics_internal
