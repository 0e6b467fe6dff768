#pragma once
// The 3D view through the main camera: sky, meshes instanced by mesh, the sun's shadow map
// (or blob shadows), fog, and the particle billboards.
#include "frontend/gl.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/frame_stats.h"
#include "frontend/gl_program.h"
#include "frontend/gpu_meshes.h"
#include "frontend/look.h"
#include "frontend/particle_renderer.h"
#include "frontend/scene_walk.h"

namespace engine {
class Engine;
class Camera;
}  // namespace engine

namespace frontend {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(GlslTarget target, std::string& error);
  // Into the bound framebuffer, over the whole viewport of that size.
  void Draw(const engine::Engine& engine, glm::ivec2 size, const Look& look, FrameStats& stats);

 private:
  struct Batch {
    const GpuMesh* mesh;
    size_t first, count;  // in instances_
  };
  struct Keyed {
    const GpuMesh* mesh;
    bool transparent;
    bool onTop;
    float distance;  // of its bounding sphere's centre from the camera
    Instance instance;
  };
  void BuildBatches(const glm::mat4& viewProj, const glm::mat4* lightViewProj, glm::vec3 eye);
  void DrawSky(const glm::mat4& viewProj, glm::vec3 eye, const Look& look, FrameStats& stats);
  void ShadowPass(const glm::mat4& lightViewProj, FrameStats& stats);
  // Faded: the see-through pass, where a faded house keeps only its edges.
  void DrawBatches(const std::vector<Batch>& batches, FrameStats& stats, bool faded = false);
  glm::mat4 LightViewProj(const engine::Camera& camera, glm::vec3 toSun) const;

  GlProgram mesh_, shadow_, sky_;
  GpuMeshes meshes_;
  ParticleRenderer particles_;
  SceneItems items_;
  std::vector<Keyed> keyed_;
  std::vector<std::pair<const GpuMesh*, Instance>> casterList_;
  std::vector<Instance> instances_;
  std::vector<Batch> opaque_, transparent_, onTop_, casters_;
  GLuint instanceBuffer_ = 0;
  GLuint emptyVao_ = 0;
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  int shadowSize_ = 1024;
};

}  // namespace frontend
