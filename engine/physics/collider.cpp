/*
 * Turns the fields of box, sphere, capsule and mesh colliders into Bullet shapes, and takes
 * colliders in and out of the physics world as they are enabled, disabled, destroyed or switched
 * to triggers. MakeShape bakes the scale into the shape and returns its centre through offset,
 * because Bullet's boxes, spheres and capsules are centred on their own origin. Sizes are made
 * positive and given a small floor there, so mirrored or zero scales still yield a usable shape.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// Bullet keeps a margin inside boxes; thin boxes need a thinner one.
constexpr float kMargin = 0.04f;
constexpr float kMinExtent = 0.001f;

float MaxAbs(glm::vec2 v) { return std::max(std::abs(v.x), std::abs(v.y)); }
float MaxAbs(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// A triangle mesh shape that owns its triangles.
struct OwnedMeshShape : btBvhTriangleMeshShape {
  // The base is built before the member, so it gets the pointer while m still owns the triangles.
  // It keeps that pointer and builds its tree from it at once, so the mesh must be filled
  // beforehand and live as long as the shape.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
      : btBvhTriangleMeshShape(m.get(), true), mesh(std::move(m)) {}
  std::unique_ptr<btTriangleMesh> mesh;
};

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
  if (world_) world_->Detach(*this);
  Unlink();
}

// Clears body_ last, so a second call does nothing.
void Collider::Unlink() {
  if (!body_) return;
  std::erase(body_->parts_, this);
  std::erase(body_->triggers_, this);
  body_ = nullptr;
}

void Collider::OnEnable() {
  if (world_) return;
  if (PhysicsWorld* w = PhysicsWorld::Current(); w && &w->engine() == &engine()) {
    // Given once and kept through later disabling and enabling, which keeps the order of contact
    // events steady.
    if (id_ == 0) id_ = w->NextColliderId();
    w->Attach(*this);
  }
}

void Collider::OnDisable() {
  if (world_) world_->Detach(*this);
  Unlink();
}

void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  // A copy, as world_ is set only while the collider is in a world and Attach needs it after
  // Detach. The new trigger_ is already in place when it joins again.
  if (PhysicsWorld* w = world_) {
    w->Detach(*this);
    w->Attach(*this);
  }
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(glm::vec3 scale, glm::vec3& offset) const {
  offset = center * scale;
  glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kMinExtent));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  float thinnest = std::min({half.x, half.y, half.z});
  // A box of 4 by 0.1 by 4 has a thinnest half of 0.05, under 0.08, so its margin becomes 0.025.
  // Bullet keeps the outer size when the margin changes.
  if (thinnest < kMargin * 2) box->setMargin(thinnest * 0.5f);
  return box;
}

// Without the floor of MakeShape: a box flat on one axis has volume 0.
float BoxCollider::Volume(glm::vec3 scale) const {
  glm::vec3 s = glm::abs(size * scale);
  return s.x * s.y * s.z;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(glm::vec3 scale, glm::vec3& offset) const {
  offset = center * scale;
  // One radius serves all axes: 0.5 at scale (1, 3, 2) gives 1.5.
  return std::make_unique<btSphereShape>(std::max(std::abs(radius) * MaxAbs(scale), kMinExtent));
}

float SphereCollider::Volume(glm::vec3 scale) const {
  float r = std::abs(radius) * MaxAbs(scale);
  return 4.0f / 3.0f * Pi * r * r * r;
}

namespace {

// Radius across the axis and end-to-end length along it, scaled.
void CapsuleSize(CapsuleCollider::Axis axis, float radius, float height, glm::vec3 scale, float& r, float& length) {
  glm::vec3 s = glm::abs(scale);
  switch (axis) {
    case CapsuleCollider::Axis::X: r = radius * MaxAbs(glm::vec2(s.y, s.z)), length = height * s.x; break;
    case CapsuleCollider::Axis::Y: r = radius * MaxAbs(glm::vec2(s.x, s.z)), length = height * s.y; break;
    case CapsuleCollider::Axis::Z: r = radius * MaxAbs(glm::vec2(s.x, s.y)), length = height * s.z; break;
  }
  // The radius comes first, as the length's floor rests on it. Radius 0.5 and height 2 along Y at
  // scale (2, 1, 1) give r = 1 and length 2: no straight part, a sphere.
  r = std::max(std::abs(r), kMinExtent);
  length = std::max(std::abs(length), 2 * r);
}

}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(glm::vec3 scale, glm::vec3& offset) const {
  offset = center * scale;
  float r = 0, length = 0;
  CapsuleSize(axis, radius, height, scale, r, length);
  // Bullet's height is the straight part between the two cap centres.
  float straight = length - 2 * r;
  switch (axis) {
    case Axis::X: return std::make_unique<btCapsuleShapeX>(r, straight);
    case Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, straight);
    case Axis::Y: break;
  }
  return std::make_unique<btCapsuleShape>(r, straight);
}

float CapsuleCollider::Volume(glm::vec3 scale) const {
  float r = 0, length = 0;
  CapsuleSize(axis, radius, height, scale, r, length);
  return Pi * r * r * (length - 2 * r) + 4.0f / 3.0f * Pi * r * r * r;
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Counts as a change even when the new mesh equals the old; the vectors are not compared.
  ++revision_;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(glm::vec3 scale, glm::vec3& offset) const {
  offset = glm::vec3(0.0f);
  auto mesh = std::make_unique<btTriangleMesh>();
  const size_t n = vertices_.size();
  // One or two indices left over at the end are ignored: 7 indices make two triangles.
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    mesh->addTriangle(ToBt(vertices_[a] * scale), ToBt(vertices_[b] * scale), ToBt(vertices_[c] * scale), false);
  }
  // A triangle tree needs at least one triangle, so a mesh that is empty or has no valid triple
  // gives null, which callers must expect.
  if (mesh->getNumTriangles() == 0) return nullptr;
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace engine
