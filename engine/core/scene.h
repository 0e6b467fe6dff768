#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Engine;

// A container of root objects. Build indices and loading belong to the scene manager.
class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // False once unloading began; its objects are destroyed at the end of that frame.
  bool isLoaded() const { return loaded_; }
  Engine& engine() const { return *engine_; }

  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

 private:
  friend class Engine;
  friend class Transform;
  Engine* engine_;
  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
