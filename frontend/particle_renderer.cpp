/*
 * Works out coloured squares facing the camera from each effect's progress, and dark quads flat on
 * the ground from the moving bodies, and draws both with one program. EffectBillboards keeps no
 * state per particle: a position follows from the seed, the index and the progress. Quad expands
 * each result into vertices in the shared list, which Flush hands to the streamed draw. Init has
 * to succeed before anything is drawn, as it builds the program and the vertex layout.
 */
#include "frontend/particle_renderer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "engine/view/particle_effect.h"
#include "frontend/streamed_draw.h"

namespace frontend {
namespace {

// A fixed scatter per particle index, the same every frame, so a burst does not flicker.
glm::vec3 Scatter(uint32_t seed) {
  // Mixes the bits so that neighbouring inputs give unrelated values from 0 to 1. Only 24 bits are
  // kept because a float holds that many exactly.
  auto h = [](uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
  };
  // Three inputs per seed, so seed 0 hashes 1 to 3 and seed 1 hashes 4 to 6, with no overlap. y
  // stays within 0 to 1, so no scatter points downwards.
  return {h(seed * 3 + 1) * 2 - 1, h(seed * 3 + 2), h(seed * 3 + 3) * 2 - 1};
}

glm::vec4 Rgba(const engine::Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

}  // namespace

void EffectBillboards(const ParticleItem& item, std::vector<Billboard>& out) {
  const engine::ParticleEffect& e = *item.effect;
  const float t = e.progress(), size = e.size * item.scale;
  const glm::vec3 at = item.position;
  // The address serves as the effect's identity: its scatter holds from frame to frame while it
  // stays in place, and effects elsewhere usually get another pattern.
  const auto seed = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&e) >> 4);
  const float fade = 1 - t;
  if (e.kind == "sparks") {
    for (uint32_t i = 0; i < 10; ++i) {
      glm::vec3 d = Scatter(seed + i);
      glm::vec3 p = at + glm::vec3(d.x, d.y * 1.5f, d.z) * size * 2.5f * t;
      out.push_back({p, size * 0.12f, {1.0f, 0.9f, 0.3f, fade}, 1});
    }
  } else if (e.kind == "explosion") {
    // Fades four times as fast as the effect runs: at progress 0.125 the flash has alpha 0.5 and
    // 1.75 times the base size, and from 0.25 on it is not emitted.
    float flash = std::max(0.0f, 1 - t * 4);
    if (flash > 0) out.push_back({at + glm::vec3(0, size * 0.5f, 0), size * (1 + t * 6), {1.0f, 0.62f, 0.1f, flash}, 0});
    for (uint32_t i = 0; i < 8; ++i) {
      glm::vec3 d = Scatter(seed + i);
      glm::vec3 p = at + glm::vec3(d.x, 0.4f + d.y, d.z) * size * (0.5f + 1.5f * t);
      out.push_back({p, size * (0.6f + t), {0.22f, 0.2f, 0.2f, 0.8f * fade}, 0});
    }
  } else if (e.kind == "money") {
    for (uint32_t i = 0; i < 6; ++i) {
      glm::vec3 d = Scatter(seed + i);
      glm::vec3 p = at + glm::vec3(d.x, 1 + 2 * d.y, d.z) * size * t * 2.0f;
      out.push_back({p, size * 0.3f, {0.0f, 0.62f, 0.45f, fade}, 1});
    }
  } else if (e.kind == "shot") {
    // Gone after the first half: at progress 0.25 alpha is 0.5, and it reaches 0 at 0.5.
    if (t < 0.5f) out.push_back({at, size * 0.6f, {1.0f, 0.85f, 0.4f, 1 - 2 * t}, 0});
  } else {  // puff and anything not known yet
    for (uint32_t i = 0; i < 5; ++i) {
      glm::vec3 d = Scatter(seed + i) * 0.5f;
      out.push_back({at + d * size * (0.5f + t), size * (0.6f + 0.9f * t), Rgba(e.color, 0.7f * fade), 0});
    }
  }
}

ParticleRenderer::~ParticleRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

bool ParticleRenderer::Init(GlslTarget target, std::string& error) {
  if (!program_.Build(Shader("particle"), target, error)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  // Bound before the pointer calls below, since each of them records the current array buffer in
  // the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, shape)));
  glBindVertexArray(0);
  return true;
}

void ParticleRenderer::Warm() {
  vertices_.assign(3, Vertex{});  // three at one point: no pixel
  // A throwaway count, so the warming draw stays out of the frame's statistics.
  FrameStats ignored;
  Flush(glm::mat4(1.0f), ignored);
}

void ParticleRenderer::Flush(const glm::mat4& viewProj, FrameStats& stats) {
  if (vertices_.empty()) return;
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  DrawStreamed(vao_, buffer_, vertices_, stats);
}

namespace {
// Two triangles without an index buffer. Corners run from -1 to 1, so right and up are half
// extents, which is why Draw halves a billboard's size before passing it.
void Quad(std::vector<ParticleRenderer::Vertex>& v, glm::vec3 c, glm::vec3 right, glm::vec3 up, glm::vec4 color, float shape) {
  const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (glm::vec2 k : corners) v.push_back({c + right * k.x + up * k.y, k, color, shape});
}
}  // namespace

void ParticleRenderer::Draw(const std::vector<ParticleItem>& effects, const glm::mat4& viewProj, const glm::mat4& view,
                            FrameStats& stats) {
  if (effects.empty()) return;
  // The camera's right and up in world space: the rows of the view's rotation.
  glm::vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
  std::vector<Billboard> boards;
  for (const ParticleItem& item : effects) EffectBillboards(item, boards);
  for (const Billboard& b : boards) Quad(vertices_, b.centre, right * (b.size * 0.5f), up * (b.size * 0.5f), b.color, b.shape);
  Flush(viewProj, stats);
}

void ParticleRenderer::DrawBlobShadows(const std::vector<MoverItem>& movers, const glm::mat4& viewProj, FrameStats& stats) {
  for (const MoverItem& m : movers) {
    glm::vec3 c(m.model[3]);
    glm::vec3 fwd = glm::vec3(m.model[2]);
    fwd.y = 0;
    // A body pointing straight up or down has no heading on the ground; normalizing that near-zero
    // vector would give unusable numbers, so +z stands in.
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec3(0, 0, 1);
    glm::vec3 side(fwd.z, 0, -fwd.x);
    // Lying on the road, a car's length and width, a little above the surface.
    Quad(vertices_, glm::vec3(c.x, 0.03f, c.z), side * 1.3f, fwd * 2.6f, {0, 0, 0, 0.45f}, 0);
  }
  Flush(viewProj, stats);
}

}  // namespace frontend
