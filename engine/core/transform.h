#pragma once
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object, local to its parent. World values are
// derived from the parent chain on demand, so they are never stale.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalPosition(glm::vec3 p) { localPosition_ = p; ++version_; }
  void SetLocalRotation(glm::quat r) { localRotation_ = glm::normalize(r); ++version_; }
  void SetLocalScale(glm::vec3 s) { localScale_ = s; ++version_; }

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(glm::vec3 world);
  void SetRotation(glm::quat world);
  void SetPositionAndRotation(glm::vec3 world, glm::quat rotation);

  glm::mat4 localToWorldMatrix() const;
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

 private:
  SceneObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  uint64_t version_ = 0;
};

// Rotation with forward along dir and up as close to up as possible.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0, 1, 0));
// Euler angles in degrees, applied z, then x, then y, as designers write them.
glm::quat Euler(float xDeg, float yDeg, float zDeg);

}  // namespace engine
