#pragma once
// Camera-facing billboards for the particle effects, drawn by kind from each effect's
// progress; and the soft blob shadows under moving bodies.
#include "frontend/gl.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/frame_stats.h"
#include "frontend/gl_program.h"
#include "frontend/scene_walk.h"

namespace frontend {

class ParticleRenderer {
 public:
  ParticleRenderer() = default;
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  bool Init(GlslTarget target, std::string& error);
  void Draw(const std::vector<ParticleItem>& effects, const glm::mat4& viewProj, const glm::mat4& view, FrameStats& stats);
  void DrawBlobShadows(const std::vector<MoverItem>& movers, const glm::mat4& viewProj, FrameStats& stats);
  // Draws nothing, with the program, in the state the caller set, so a driver that compiles
  // its code at a program's first draw does so now.
  void Warm();

  struct Vertex {
    glm::vec3 position;
    glm::vec2 corner;
    glm::vec4 color;
    float shape;  // 0 soft, 1 hard
  };

 private:
  void Flush(const glm::mat4& viewProj, FrameStats& stats);
  GlProgram program_;
  GLuint vao_ = 0, buffer_ = 0;
  std::vector<Vertex> vertices_;
};

// The billboards of one effect now, appended as quads of (centre, size, colour, shape).
struct Billboard {
  glm::vec3 centre;
  float size;
  glm::vec4 color;
  float shape;
};
void EffectBillboards(const ParticleItem& item, std::vector<Billboard>& out);

}  // namespace frontend
