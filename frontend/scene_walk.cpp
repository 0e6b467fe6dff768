#include "frontend/scene_walk.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/view/animator.h"
#include "engine/view/light.h"
#include "engine/view/mesh_renderer.h"
#include "engine/view/particle_effect.h"
#include "frontend/figure_pose.h"

namespace frontend {
namespace {

void Walk(const engine::SceneObject& o, const glm::mat4& parent, const engine::Animator* animator, SceneItems& out) {
  if (o.destroyed() || !o.activeSelf()) return;
  const engine::Transform& t = o.transform();
  glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation());
  local = glm::scale(local, t.localScale());
  glm::mat4 world = parent * local;
  if (auto* a = o.GetComponent<engine::Animator>(); a && a->enabled()) animator = a;
  for (const auto& c : o.components()) {
    if (!c->enabled() || c->destroyed()) continue;
    const engine::Component* raw = c.get();
    if (auto* r = dynamic_cast<const engine::MeshRenderer*>(raw)) {
      glm::mat4 model = world;
      if (animator) model = world * FigurePose(*animator, o.name);
      out.meshes.push_back({r, model});
    } else if (auto* p = dynamic_cast<const engine::ParticleEffect*>(raw)) {
      if (p->isPlaying()) {
        float s = glm::length(glm::vec3(world[0]));
        out.particles.push_back({p, glm::vec3(world[3]), s > 0 ? s : 1.0f});
      }
    } else if (dynamic_cast<const engine::Rigidbody*>(raw)) {
      out.movers.push_back({world});
    } else if (auto* l = dynamic_cast<const engine::Light*>(raw); l && !out.light) {
      out.light = l;
      out.lightForward = glm::normalize(glm::vec3(world * glm::vec4(0, 0, 1, 0)));
    }
  }
  for (const auto& child : o.children()) Walk(*child, world, animator, out);
}

}  // namespace

void CollectScene(const engine::Engine& engine, SceneItems& out) {
  out.Clear();
  for (const auto& scene : engine.scenes())
    if (scene->isLoaded())
      for (const auto& root : scene->roots()) Walk(*root, glm::mat4(1.0f), nullptr, out);
}

}  // namespace frontend
