/*
 * Keeps a process-wide table of named builders and runs them to place object trees in a scene.
 * Both forms of Instantiate go through Place, which picks the scene, builds the tree and applies
 * the given pose.
 */
#include "engine/scene/templates.h"

#include <map>
#include <memory>

#include "engine/core/engine.h"

namespace engine {
namespace {

std::map<std::string, std::unique_ptr<Template>, std::less<>>& Registry() {
  static std::map<std::string, std::unique_ptr<Template>, std::less<>> registry;
  return registry;
}

SceneObject& Place(const Template& t, Transform* parent, const glm::vec3* position, const glm::quat* rotation) {
  Engine& e = Engine::Current();
  Scene* scene = parent ? &parent->object().scene() : e.activeScene();
  if (!scene) scene = &e.CreateScene("Untitled", -1);
  // Holds back waking until the function returns, so objects wake with their final position and
  // rotation.
  Engine::BuildScope build(e);
  SceneObject& root = t.Build(*scene, parent);
  if (position) root.transform().SetPosition(*position);
  if (rotation) root.transform().SetRotation(*rotation);
  return root;
}

}  // namespace

SceneObject& Instantiate(const Template& t, glm::vec3 position, glm::quat rotation, Transform* parent) {
  return Place(t, parent, &position, &rotation);
}

SceneObject& Instantiate(const Template& t, Transform* parent) { return Place(t, parent, nullptr, nullptr); }

const Template& Templates::Add(std::string name, Template::Builder builder) {
  auto t = std::make_unique<Template>(name, std::move(builder));
  const Template& ref = *t;
  // The map owns the template by pointer, so ref survives other additions; adding the same name
  // again, or Clear, destroys it.
  Registry()[std::move(name)] = std::move(t);
  return ref;
}

const Template* Templates::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.get();
}

void Templates::Clear() { Registry().clear(); }

}  // namespace engine
