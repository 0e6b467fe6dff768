#pragma once
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Engine;
class SceneObject;
class Transform;

// Hears when a transform's world pose may have changed: it or an ancestor was written, or
// it moved under another parent; also when its object changes layer. A transform tells its
// watchers when its cached pose turns stale, and again only after that pose was read, so a
// watcher reads the pose of every transform it is told about. Watchers must not change the
// hierarchy or write transforms from the call.
class TransformWatcher {
 public:
  virtual void TransformChanged(Transform& t) = 0;

 protected:
  TransformWatcher() = default;
  ~TransformWatcher() = default;
  TransformWatcher(const TransformWatcher&) = delete;
  TransformWatcher& operator=(const TransformWatcher&) = delete;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;
};

// Position, rotation and scale of a scene object, local to its parent. World values are
// derived from the parent chain when first read after a change and kept until the next
// change of the transform or an ancestor, so reading them is cheap.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(glm::quat r) {
    localRotation_ = glm::normalize(r);
    Changed();
  }
  void SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    Changed();
  }

  glm::vec3 position() const { return glm::vec3(World().matrix[3]); }
  glm::quat rotation() const { return World().rotation; }
  glm::vec3 lossyScale() const { return World().scale; }
  void SetPosition(glm::vec3 world);
  void SetRotation(glm::quat world);
  void SetPositionAndRotation(glm::vec3 world, glm::quat rotation);

  const glm::mat4& localToWorldMatrix() const { return World().matrix; }
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }
  glm::vec3 InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(rotation()) * world;
  }

  // Axes in world space; forward is +z, up is +y, right is +x.
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  void Translate(glm::vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = glm::vec3(0, 1, 0));

  Transform* parent() const;
  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform& GetChild(int index) const;
  Transform* Find(std::string_view childName) const;  // a direct child by name
  Transform& root();
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;  // also true for itself

  // Bumped on every local change; lets mirrors (physics bodies) notice moves by code.
  uint64_t version() const { return version_; }

  // Watchers are told of changes until removed; a watcher is removed before it dies.
  void AddWatcher(TransformWatcher& w);
  void RemoveWatcher(TransformWatcher& w);
  // Tells the watchers without a change of pose (the object changed layer).
  void NotifyWatchers();

 private:
  friend class Engine;  // reparents
  struct WorldPose {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  const WorldPose& World() const {
    if (stale_) Refresh();
    return world_;
  }
  void Refresh() const;
  void Changed() {
    ++version_;
    MarkStale();
  }
  // This transform and everything below: a stale transform has only stale descendants.
  void MarkStale();

  SceneObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  uint64_t version_ = 0;
  mutable WorldPose world_;
  mutable bool stale_ = true;
  TransformWatcher* watchers_ = nullptr;
};

// Rotation with forward along dir and up as close to up as possible.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0, 1, 0));
// Euler angles in degrees, applied z, then x, then y, as designers write them.
glm::quat Euler(float xDeg, float yDeg, float zDeg);

}  // namespace engine
