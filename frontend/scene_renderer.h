#pragma once
// The 3D view through the main camera: sky, the static scenery merged into a few buffers (see
// MergedMeshes) and other meshes instanced by mesh, the sun's shadow map
// (or blob shadows), fog, and the particle billboards. Each batch is drawn with the program
// its meshes need: without the shadow map's lookup where the map does not reach them, without
// fog where they lie nearer than it starts, with a faded house's edges only for that house. A
// mesh casts into the map only where its shadow can fall into the view, and the sky is drawn
// only where the view looks above the horizon; meshes drawn on top come after everything.
#include "frontend/gl.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/frame_stats.h"
#include "frontend/gl_program.h"
#include "frontend/gpu_meshes.h"
#include "frontend/look.h"
#include "frontend/merged_meshes.h"
#include "frontend/particle_renderer.h"
#include "frontend/scene_walk.h"

namespace engine {
class Engine;
class Camera;
}  // namespace engine

namespace frontend {

struct FrustumCorners;

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(GlslTarget target, std::string& error);
  // Into the bound framebuffer, which the caller cleared, over the whole viewport of that size.
  void Draw(const engine::Engine& engine, glm::ivec2 size, const Look& look, FrameStats& stats);
  // Puts what the loaded scenes draw on the GPU without drawing it (behind a cover); true if
  // there was anything new to put there.
  bool Upload(const engine::Engine& engine);
  // Draws nothing into the bound framebuffer (and the shadow map), with the program and state
  // of one kind of draw of the view at that quality (step 0, 1, ...), so a driver that
  // compiles its code for them at their first draw does so now; false past the last step.
  bool Warm(int step, int quality);

 private:
  // Which mesh program a batch needs.
  // kEdges: a faded house, drawn clear but for its edges (see-through draws only).
  enum Needs : uint8_t { kShadows = 1, kFog = 2, kEdges = 4, kPrograms = 8 };
  struct Batch {
    const GpuMesh* mesh;
    uint8_t needs;
    size_t first, count;  // in instances_
    const MergedMeshes::Cell* cell = nullptr;  // a cell of merged scenery, drawn by merged_
    float nearest = 0;                         // metres from the eye, for the order of drawing
  };
  struct Keyed {
    const GpuMesh* mesh;
    uint8_t needs;
    bool transparent;
    bool onTop;
    float distance;      // of its bounding sphere's centre from the camera
    float groupNearest;  // the nearest distance among those of its batch
    Instance instance;
  };
  struct Lighting {
    glm::mat4 viewProj, lightViewProj;
    glm::vec3 toSun, sun, ambient, eye, fogColor;
    glm::vec2 fogRange;
  };
  void BuildBatches(const glm::mat4& viewProj, const glm::mat4* lightViewProj, glm::vec3 eye, glm::vec3 toSun, float fogStart);
  // The texels of the shadow map that what the view shows can look up, from the heights it
  // spans; false when there are none.
  bool ShadowFootprint(const FrustumCorners& corners, const glm::mat4& lightViewProj, float lowest, float highest);
  void DrawSky(const glm::mat4& viewProj, glm::vec3 eye, const Look& look, FrameStats& stats);
  void ShadowPass(const glm::mat4& lightViewProj, FrameStats& stats);
  void DrawBatches(const std::vector<Batch>& batches, const Lighting& lighting, FrameStats& stats);
  void UseMeshProgram(uint8_t needs, const Lighting& lighting);
  // The states the view's draws are made in.
  void BeginShadows();
  void EndShadows();
  static void BeginOpaque();
  static void BeginSky();
  static void EndSky();
  static void BeginBlended();
  glm::mat4 LightViewProj(const engine::Camera& camera, glm::vec3 toSun) const;

  GlProgram meshPrograms_[kPrograms], shadow_, sky_;
  bool programReady_[kPrograms] = {};  // its uniforms set this frame
  bool programFailed_[kPrograms] = {};  // reported once; its draws draw nothing
  GlslTarget target_{};
  GpuMeshes meshes_;
  MergedMeshes merged_;
  std::vector<Batch> cellDraws_, cellCasters_;
  int meshesDrawn_ = 0;  // members of the cells drawn this frame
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
  bool shadowMapSized_ = false;  // given its size at its first use
  glm::ivec4 footprint_{0};  // x, y, width, height in texels; nothing else is drawn or cleared
};

}  // namespace frontend
