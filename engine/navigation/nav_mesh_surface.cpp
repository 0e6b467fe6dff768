/*
 * Builds or loads a surface's navigation mesh and answers lookups for it. The first Build enters
 * the surface in a shared registry and the destructor takes it out; ForScene and Current search
 * that registry, passing over surfaces that are destroyed or whose scene is not loaded.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
// Every live surface that has been built, in the order of their first build. A surface
// leaves when destroyed, so nothing needs resetting between tests.
std::vector<NavMeshSurface*>& Registry() {
  static std::vector<NavMeshSurface*> all;
  return all;
}

bool Usable(const NavMeshSurface* s) { return !s->destroyed() && s->object().scene().isLoaded(); }
}  // namespace

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() { std::erase(Registry(), this); }

bool NavMeshSurface::Build(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                           std::span<const unsigned char> saved, std::optional<uint64_t> savedKey) {
  // Only the first Build registers, so a rebuild cannot list the surface twice. It happens before
  // the outcome is known, so a surface whose build fails is still found.
  if (version_++ == 0) Registry().push_back(this);
  NavMeshBuild built;
  if (!saved.empty())
    built = NavMesh::Load(saved, savedKey ? *savedKey : NavMesh::InputKey(vertices, indices, settings), settings);
  // Settled before the fallback overwrites built: a refused or absent saved mesh leaves this
  // false.
  loaded_ = built.mesh != nullptr;
  if (!loaded_) built = NavMesh::Build(vertices, indices, settings);
  mesh_ = std::move(built.mesh);
  error_ = built.error;
  errorMessage_ = std::move(built.message);
  if (!mesh_)
    log::Error("navigation mesh of '" + object().scene().name() + "' not built (" + Name(error_) +
               "): " + errorMessage_);
  return mesh_ != nullptr;
}

NavMeshSurface* NavMeshSurface::ForScene(const Scene& scene) {
  for (NavMeshSurface* s : Registry())
    if (&s->object().scene() == &scene && Usable(s)) return s;
  return nullptr;
}

NavMeshSurface* NavMeshSurface::Current() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  if (Scene* active = engine->activeScene())
    if (NavMeshSurface* s = ForScene(*active)) return s;
  const auto& all = Registry();
  // Walked backwards: of surfaces first built in the order A, B, C, C is tried first, even if A
  // was rebuilt since.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (&(*it)->engine() == engine && Usable(*it)) return *it;
  return nullptr;
}

}  // namespace engine
