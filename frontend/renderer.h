#pragma once
// One frame of the window: the 3D view (at the quality's render scale) and the UI on top.
// Every program's code is compiled ahead of its first use, mostly behind the load cover.
#include "frontend/gl.h"

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "frontend/frame_stats.h"
#include "frontend/look.h"
#include "frontend/scene_renderer.h"
#include "frontend/ui_renderer.h"

namespace engine {
class Engine;
}

namespace frontend {

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL context; false with the reason.
  bool Init(GlslTarget target, std::string& error);
  // Into the default framebuffer of that size.
  void Draw(const engine::Engine& engine, glm::ivec2 size, const Look& look);
  const FrameStats& stats() const { return stats_; }

  // The default framebuffer's pixels, top row first, RGBA.
  static std::vector<uint8_t> ReadPixels(glm::ivec2 size);

 private:
  void EnsureScaledTarget(glm::ivec2 size);
  void DrawView(const engine::Engine& engine, glm::ivec2 size, const Look& look);
  // Readies the programs' code ahead of its first use, step by step, for about that long (at
  // least one step) until every step is done.
  void WarmUp(glm::ivec2 size, int quality, double milliseconds);
  SceneRenderer scene_;
  UiRenderer ui_;
  FrameStats stats_;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  glm::ivec2 fboSize_{0};
  size_t warmed_ = 0;  // steps done
  uint64_t drawn_ = 0;  // frames
  int warmQuality_ = -1;
};

// The frame as a PNG; false if the file cannot be written.
bool WritePng(const std::string& file, glm::ivec2 size, const std::vector<uint8_t>& rgbaTopFirst);

}  // namespace frontend
