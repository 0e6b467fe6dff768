#include "frontend/scene_walk.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/view/animator.h"
#include "engine/view/light.h"
#include "engine/view/mesh_renderer.h"
#include "engine/view/particle_effect.h"
#include "frontend/figure_pose.h"

namespace frontend {
namespace {

// The nearest enabled animator on the object or above it poses the object's parts.
const engine::Animator* PosingAnimator(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (const auto* a = p->GetComponent<engine::Animator>(); a && a->enabled()) return a;
  return nullptr;
}

}  // namespace

// The lists hold only components that are enabled and whose objects are active in the
// hierarchy and alive, so nothing here has to look at the tree beyond the poses.
void CollectScene(const engine::Engine& engine, SceneItems& out) {
  out.Clear();
  for (const engine::MeshRenderer* r : engine.Enabled<engine::MeshRenderer>()) {
    const engine::SceneObject& o = r->object();
    glm::mat4 model = o.transform().localToWorldMatrix();
    if (const engine::Animator* a = PosingAnimator(o)) model = model * FigurePose(*a, o.name);
    out.meshes.push_back({r, model});
  }
  for (const engine::ParticleEffect* p : engine.Enabled<engine::ParticleEffect>()) {
    if (!p->isPlaying()) continue;
    const glm::mat4& world = p->object().transform().localToWorldMatrix();
    float s = glm::length(glm::vec3(world[0]));
    out.particles.push_back({p, glm::vec3(world[3]), s > 0 ? s : 1.0f});
  }
  for (const engine::Rigidbody* b : engine.Enabled<engine::Rigidbody>())
    out.movers.push_back({b->object().transform().localToWorldMatrix()});
  for (const engine::Light* l : engine.Enabled<engine::Light>()) {
    out.light = l;
    out.lightForward = glm::normalize(glm::vec3(l->object().transform().localToWorldMatrix() * glm::vec4(0, 0, 1, 0)));
    break;
  }
}

}  // namespace frontend
