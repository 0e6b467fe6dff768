#pragma once
// Named builders of object trees: police cars, effects, roadblocks, projectiles.
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

class Template {
 public:
  // Builds the tree under parent (or as a root of scene) and returns its root.
  using Builder = std::function<SceneObject&(Scene& scene, Transform* parent)>;

  Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
  const std::string& name() const { return name_; }
  SceneObject& Build(Scene& scene, Transform* parent) const { return builder_(scene, parent); }

 private:
  std::string name_;
  Builder builder_;
};

// A copy of the template, placed in world space, in the parent's scene or the active one.
// It wakes after it is fully built and placed.
SceneObject& Instantiate(const Template& t, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);
SceneObject& Instantiate(const Template& t, Transform* parent = nullptr);

// The process-wide registry, filled by the content at start-up.
class Templates {
 public:
  static const Template& Add(std::string name, Template::Builder builder);
  static const Template* Find(std::string_view name);  // null when unknown
  static void Clear();
};

}  // namespace engine
