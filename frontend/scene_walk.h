#pragma once
// What the window draws this frame, gathered from the loaded scenes in one walk. This is the
// one place that knows how to find renderers, lights and effects.
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Engine;
class Light;
class MeshRenderer;
class ParticleEffect;
class Animator;
}  // namespace engine

namespace frontend {

struct MeshItem {
  const engine::MeshRenderer* renderer;
  glm::mat4 model;
};

struct ParticleItem {
  const engine::ParticleEffect* effect;
  glm::vec3 position;
  float scale;
};

// A body that moves (it has a Rigidbody): it gets a soft blob shadow when there is no
// shadow map.
struct MoverItem {
  glm::mat4 model;
};

struct SceneItems {
  std::vector<MeshItem> meshes;
  std::vector<MoverItem> movers;
  std::vector<ParticleItem> particles;
  const engine::Light* light = nullptr;
  glm::vec3 lightForward{0.0f, -1.0f, 0.0f};
  void Clear() {
    meshes.clear();
    particles.clear();
    movers.clear();
    light = nullptr;
  }
};

void CollectScene(const engine::Engine& engine, SceneItems& out);

}  // namespace frontend
