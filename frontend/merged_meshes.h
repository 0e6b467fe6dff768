#pragma once
// The scenery under each StaticMeshes merged into large buffers, one for each cell of a grid
// over the ground, with the world's positions and normals and each renderer's colour in the
// vertices: a few draws for a whole town, each where the camera sees its cell (or its shadow
// reaches the view). A member that has moved, changed its look or been switched off since it
// was merged is left out of its cell's draws (a cell draws the runs of members still as
// merged) and is drawn on its own like any mesh, a faded house among them. A mesh as large as
// a cell (the ground under a town) stays on its own too: it would lead its cell's place in the
// order of drawing, near to far.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "frontend/gl.h"
#include "frontend/frame_stats.h"
#include "frontend/gpu_meshes.h"

namespace engine {
class Engine;
class MeshRenderer;
class StaticMeshes;
}  // namespace engine

namespace frontend {

class MergedMeshes {
 public:
  struct Cell {
    GpuMesh mesh;  // world space; drawn with the identity instance
    glm::vec3 centre{0.0f};
    float radius = 0;
    glm::vec2 heights{0.0f};  // lowest and highest point
    uint32_t firstMember = 0, memberCount = 0, casterCount = 0;  // casters first
  };

  MergedMeshes() = default;
  ~MergedMeshes();
  MergedMeshes(const MergedMeshes&) = delete;
  MergedMeshes& operator=(const MergedMeshes&) = delete;

  // Merges the renderers under each StaticMeshes not merged yet, and lets go of what belonged
  // to one that is gone; true if it did either.
  bool Sync(const engine::Engine& engine, GpuMeshes& meshes);
  // Before a frame's renderers are looked at: none is known to be as merged yet.
  void BeginFrame();
  // True when the renderer is a member still as merged, at that model matrix: its cell draws it.
  bool Covers(const engine::MeshRenderer& renderer, const glm::mat4& model);
  const std::vector<Cell>& cells() const { return cells_; }
  // How many of the cell's members are as merged this frame, and how far from the eye the
  // nearest of them lies (its centre).
  uint32_t Intact(const Cell& cell, glm::vec3 eye, float& nearest) const;
  // Draws the runs of the cell's members (its casters only, if asked) that are still as
  // merged, with the bound program, its instance attributes already bound.
  void Draw(const Cell& cell, bool castersOnly, FrameStats& stats) const;

 private:
  struct Member {
    engine::Ref<engine::MeshRenderer> renderer;
    glm::mat4 model;
    engine::Color color;
    std::string mesh;
    bool castShadows;
    uint32_t firstIndex, indexCount;  // in its cell's index buffer
    glm::vec3 centre;                 // of its bounds, in the world
  };
  void Merge(engine::StaticMeshes& root, GpuMeshes& meshes);
  void Drop();

  std::vector<engine::Ref<engine::StaticMeshes>> roots_;
  std::vector<Cell> cells_;
  std::vector<Member> members_;
  std::vector<uint8_t> intact_;  // by member, this frame
  std::unordered_map<const engine::MeshRenderer*, uint32_t> byRenderer_;
};

}  // namespace frontend
