#pragma once
// Collision shapes on scene objects. Colliders on an object and its children form one body
// with the nearest enabled Rigidbody at or above them, scaled by their transforms; a
// collider with no such body is static. Shape fields may be changed at any time; the
// change reaches the world at the next step (a moved transform reaches it at the next
// query already).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/transform.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class StaticBatch;
namespace physics_internal {
struct Unit;
}

class Collider : public Component, private TransformWatcher {
 public:
  Collider();
  ~Collider() override;

  // A trigger detects overlaps (OnTriggerEnter) but does not collide, and rays pass it.
  bool isTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);

  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const { return body_; }
  // Stable, in the order colliders were first enabled; 0 before that.
  uint32_t id() const { return id_; }
  bool inWorld() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape in the collider's own frame, its fields scaled by scale, and where its
  // centre lies in that frame (also scaled). Null when there is nothing to collide with.
  virtual std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale, glm::vec3& offset) const = 0;
  virtual float Volume(glm::vec3 scale) const = 0;
  // True when a field changed since the shape was last made.
  virtual bool ShapeChanged() const = 0;
  virtual void ShapeMade() = 0;
  // Mesh colliders are static whatever lies above them.
  virtual bool CanMove() const { return true; }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  void Unlink();  // out of its body's lists, whether or not a world is alive
  void TransformChanged(Transform&) override;

  PhysicsWorld* world_ = nullptr;  // set while it is in a world
  Rigidbody* body_ = nullptr;
  std::unique_ptr<physics_internal::Unit> solo_;  // its own Bullet object: static or trigger
  physics_internal::Unit* batch_ = nullptr;       // or a child of a static batch's compound
  int batchIndex_ = -1;
  uint64_t localKey_ = 0;    // pose relative to body_ when the compound was built, or in a batch
  uint64_t parentsKey_ = 0;  // its chain of ancestors when it joined
  uint32_t id_ = 0;
  bool trigger_ = false;
  bool queued_ = false;  // in the world's list of moved colliders
};

class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale, glm::vec3& offset) const override;
  float Volume(glm::vec3 scale) const override;
  bool ShapeChanged() const override { return center != madeCenter_ || size != madeSize_; }
  void ShapeMade() override { madeCenter_ = center, madeSize_ = size; }

 private:
  glm::vec3 madeCenter_{0.0f}, madeSize_{1.0f};
};

class SphereCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;  // scaled by the largest axis of the scale

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale, glm::vec3& offset) const override;
  float Volume(glm::vec3 scale) const override;
  bool ShapeChanged() const override { return center != madeCenter_ || radius != madeRadius_; }
  void ShapeMade() override { madeCenter_ = center, madeRadius_ = radius; }

 private:
  glm::vec3 madeCenter_{0.0f};
  float madeRadius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  enum class Axis { X, Y, Z };
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2;  // end to end, caps included; never less than twice the radius
  Axis axis = Axis::Y;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale, glm::vec3& offset) const override;
  float Volume(glm::vec3 scale) const override;
  bool ShapeChanged() const override {
    return center != madeCenter_ || radius != madeRadius_ || height != madeHeight_ || axis != madeAxis_;
  }
  void ShapeMade() override { madeCenter_ = center, madeRadius_ = radius, madeHeight_ = height, madeAxis_ = axis; }

 private:
  glm::vec3 madeCenter_{0.0f};
  float madeRadius_ = 0.5f, madeHeight_ = 2;
  Axis madeAxis_ = Axis::Y;
};

// A static triangle mesh (roads, ramps). It never moves with a Rigidbody: under one it
// stays a static collider of its own.
class MeshCollider : public Collider {
 public:
  // Triangles as index triples into vertices, in the object's local space; triples with an
  // index out of range are left out.
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<glm::vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 scale, glm::vec3& offset) const override;
  float Volume(glm::vec3) const override { return 0; }
  bool ShapeChanged() const override { return revision_ != madeRevision_; }
  void ShapeMade() override { madeRevision_ = revision_; }
  bool CanMove() const override { return false; }

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<uint32_t> indices_;
  uint64_t revision_ = 0, madeRevision_ = 0;
};

}  // namespace engine
