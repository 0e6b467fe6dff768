#include "frontend/merged_meshes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "engine/core/engine.h"
#include "engine/view/animator.h"
#include "engine/view/mesh.h"
#include "engine/view/mesh_library.h"
#include "engine/view/mesh_renderer.h"
#include "engine/view/static_meshes.h"

namespace frontend {
namespace {

// Metres of ground a cell covers each way: a view sees a few of them in a town.
constexpr float kCell = 64;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// As the mesh program turns a vertex of an instance, so a merged vertex lands where the
// instance would have put it.
glm::vec3 WorldNormal(const glm::mat4& model, glm::vec3 n) {
  const glm::mat3 m(model);
  const glm::vec3 s2(glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2]));
  return glm::normalize(m * (n / glm::max(s2, glm::vec3(1e-8f))));
}

// Nothing posed: a figure's parts move with its animator.
bool Posed(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (p->GetComponent<engine::Animator>()) return true;
  return false;
}

}  // namespace

MergedMeshes::~MergedMeshes() { Drop(); }

void MergedMeshes::Drop() {
  for (Cell& c : cells_) GpuMeshes::Free(c.mesh);
  roots_.clear();
  cells_.clear();
  members_.clear();
  intact_.clear();
  byRenderer_.clear();
}

bool MergedMeshes::Sync(const engine::Engine& engine, GpuMeshes& meshes) {
  bool changed = false;
  // A root gone (its scene unloaded) takes its cells; the rest are merged again, which is
  // rare enough (a scene change) to keep this simple.
  if (std::any_of(roots_.begin(), roots_.end(), [](const auto& r) { return !r; })) Drop(), changed = true;
  for (engine::StaticMeshes* s : engine.Enabled<engine::StaticMeshes>())
    if (std::none_of(roots_.begin(), roots_.end(), [s](const auto& r) { return r.Get() == s; })) Merge(*s, meshes), changed = true;
  return changed;
}

void MergedMeshes::Merge(engine::StaticMeshes& root, GpuMeshes& meshes) {
  struct Entry {
    engine::MeshRenderer* renderer;
    glm::mat4 model;
    std::shared_ptr<const engine::Mesh> mesh;
    glm::vec3 centre;
  };
  // By cell, in the order the renderers come.
  std::map<std::pair<int, int>, std::vector<Entry>> byCell;
  for (engine::MeshRenderer* r : root.object().GetComponentsInChildren<engine::MeshRenderer>()) {
    // Only what is drawn as it is now, opaque, and not posed by an animator.
    if (!r->isActiveAndEnabled() || r->color.a < 0.999f || Posed(r->object())) continue;
    std::shared_ptr<const engine::Mesh> mesh = engine::MeshLibrary::Shared().Find(r->mesh);
    if (!mesh || !mesh->Valid() || mesh->positions.empty()) continue;
    const glm::mat4 model = r->object().transform().localToWorldMatrix();
    glm::vec3 lo = mesh->positions[0], hi = lo;
    for (glm::vec3 p : mesh->positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const glm::vec3 centre(model * glm::vec4((lo + hi) * 0.5f, 1.0f));
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    if (glm::length(hi - lo) * 0.5f * scale > kCell / 2) continue;
    byCell[{static_cast<int>(std::floor(centre.x / kCell)), static_cast<int>(std::floor(centre.z / kCell))}].push_back(
        {r, model, std::move(mesh), centre});
  }
  for (auto& [key, entries] : byCell) {
    // Casters first, so the shadow map draws a prefix.
    std::stable_partition(entries.begin(), entries.end(), [](const Entry& e) { return e.renderer->castShadows; });
    engine::Mesh world;
    Cell cell;
    cell.firstMember = static_cast<uint32_t>(members_.size());
    for (const Entry& e : entries) {
      const auto base = static_cast<uint32_t>(world.positions.size());
      const auto firstIndex = static_cast<uint32_t>(world.indices.size());
      const engine::Color c = e.renderer->color;
      for (size_t i = 0; i < e.mesh->positions.size(); ++i) {
        world.positions.push_back(glm::vec3(e.model * glm::vec4(e.mesh->positions[i], 1.0f)));
        world.normals.push_back(WorldNormal(e.model, e.mesh->normals[i]));
        // The vertex colour as the program reads it, times the renderer's.
        const engine::Color v = e.mesh->colors[i];
        auto tint = [](float vertex, float renderer) { return static_cast<float>(Byte(vertex)) / 255.0f * renderer; };
        world.colors.push_back({tint(v.r, c.r), tint(v.g, c.g), tint(v.b, c.b), tint(v.a, c.a)});
      }
      for (uint32_t index : e.mesh->indices) world.indices.push_back(base + index);
      members_.push_back({engine::Ref<engine::MeshRenderer>(e.renderer), e.model, c, e.renderer->mesh, e.renderer->castShadows,
                          firstIndex, static_cast<uint32_t>(world.indices.size()) - firstIndex, e.centre});
      byRenderer_[e.renderer] = static_cast<uint32_t>(members_.size() - 1);
      if (e.renderer->castShadows) ++cell.casterCount;
    }
    cell.memberCount = static_cast<uint32_t>(members_.size()) - cell.firstMember;
    cell.mesh = meshes.Make(world);
    cell.centre = cell.mesh.centre;
    cell.radius = cell.mesh.radius;
    cell.heights = {cell.mesh.lo.y, cell.mesh.hi.y};
    cells_.push_back(cell);
  }
  roots_.emplace_back(root);
  intact_.assign(members_.size(), 0);
}

void MergedMeshes::BeginFrame() { std::fill(intact_.begin(), intact_.end(), 0); }

bool MergedMeshes::Covers(const engine::MeshRenderer& renderer, const glm::mat4& model) {
  auto it = byRenderer_.find(&renderer);
  if (it == byRenderer_.end()) return false;
  const Member& m = members_[it->second];
  // One made where a freed member was is not that member.
  if (m.renderer.Get() != &renderer || renderer.color != m.color || renderer.castShadows != m.castShadows ||
      renderer.mesh != m.mesh || model != m.model)
    return false;
  intact_[it->second] = 1;
  return true;
}

uint32_t MergedMeshes::Intact(const Cell& cell, glm::vec3 eye, float& nearest) const {
  uint32_t n = 0;
  nearest = std::numeric_limits<float>::max();
  for (uint32_t i = cell.firstMember; i < cell.firstMember + cell.memberCount; ++i)
    if (intact_[i]) {
      ++n;
      nearest = std::min(nearest, glm::distance(members_[i].centre, eye));
    }
  return n;
}

void MergedMeshes::Draw(const Cell& cell, bool castersOnly, FrameStats& stats) const {
  const uint32_t end = cell.firstMember + (castersOnly ? cell.casterCount : cell.memberCount);
  for (uint32_t i = cell.firstMember; i < end;) {
    if (!intact_[i]) {
      ++i;
      continue;
    }
    // The run of members as merged from here: their indices follow on.
    const uint32_t first = members_[i].firstIndex;
    uint32_t count = 0;
    for (; i < end && intact_[i]; ++i) count += members_[i].indexCount;
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)), 1);
    ++stats.drawCalls;
    stats.triangles += count / 3;
  }
}

}  // namespace frontend
