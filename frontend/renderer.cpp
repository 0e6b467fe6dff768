#include "frontend/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <span>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_LIMITS
#include <stb/stb_image_write.h>

namespace frontend {
namespace {
constexpr float kLowQualityScale = 0.75f;
// How long a frame behind an opaque cover may spend compiling the programs' code ahead of
// their first use (a software rasteriser or a phone's driver does so at a first draw, tens of
// milliseconds each); a frame the player sees takes one step.
constexpr double kCoveredWarmMilliseconds = 20;

// The order programs are readied in: what the first frame after a cover needs first.
enum class Part : uint8_t { kUi, kScene, kBlit };
struct WarmStep {
  Part part;
  int step;
};
constexpr WarmStep kWarmWithShadows[] = {
    {Part::kUi, 0},     {Part::kUi, 1},     {Part::kUi, 2},     {Part::kUi, 3},     {Part::kUi, 4},     {Part::kScene, 0},
    {Part::kScene, 1},  {Part::kScene, 2},  {Part::kUi, 5},     {Part::kScene, 3},  {Part::kScene, 4},  {Part::kScene, 5},
    {Part::kScene, 6},  {Part::kScene, 7},  {Part::kScene, 8},  {Part::kScene, 9},  {Part::kScene, 10},
    {Part::kScene, 11}};
constexpr WarmStep kWarmLow[] = {{Part::kUi, 0},    {Part::kUi, 1},    {Part::kUi, 2},    {Part::kUi, 3},
                                 {Part::kUi, 4},    {Part::kScene, 0}, {Part::kScene, 1}, {Part::kBlit, 0},
                                 {Part::kUi, 5},    {Part::kScene, 2}, {Part::kScene, 3}, {Part::kScene, 4},
                                 {Part::kScene, 5}, {Part::kScene, 6}};

glm::ivec2 Scaled(glm::ivec2 size) {
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(size.x) * kLowQualityScale))),
          std::max(1, static_cast<int>(std::lround(static_cast<float>(size.y) * kLowQualityScale)))};
}
}  // namespace

Renderer::~Renderer() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool Renderer::Init(GlslTarget target, std::string& error) {
  return scene_.Init(target, error) && ui_.Init(target, error);
}

// Creates the target on first use and reallocates its storage only when the size changes, keeping
// the same GL names. A call that does this work leaves the default framebuffer bound, so the
// caller must bind fbo_ afterwards.
void Renderer::EnsureScaledTarget(glm::ivec2 size) {
  if (fbo_ && size == fboSize_) return;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  fboSize_ = size;
}

void Renderer::Draw(const engine::Engine& engine, glm::ivec2 size, const Look& look) {
  stats_.Clear();
  if (size.x <= 0 || size.y <= 0) return;
  const bool covered = ui_.Prepare(engine, size);
  // Behind an opaque cover over the whole screen the view would be drawn for nothing; its
  // meshes go to the GPU meanwhile, and programs are readied in a frame that has none to
  // send. Before the frame is cleared, so what the warming draws leave is wiped; the first
  // frame goes out at once.
  const bool busy = covered && scene_.Upload(engine);
  if (drawn_++ > 0 && !busy) WarmUp(size, look.quality, covered ? kCoveredWarmMilliseconds : 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glClearColor(look.horizon.r, look.horizon.g, look.horizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!covered) DrawView(engine, size, look);
  ui_.Flush(size, stats_);
}

void Renderer::WarmUp(glm::ivec2 size, int quality, double milliseconds) {
  const std::span<const WarmStep> steps = quality >= 1 ? std::span<const WarmStep>(kWarmWithShadows) : std::span<const WarmStep>(kWarmLow);
  if (quality != warmQuality_) warmQuality_ = quality, warmed_ = 0;
  const auto start = std::chrono::steady_clock::now();
  do {
    if (warmed_ >= steps.size()) return;
    const WarmStep& w = steps[warmed_++];
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    if (w.part == Part::kUi) {
      ui_.Warm(w.step, size);
      continue;
    }
    // The view draws into the smaller target at low quality.
    if (quality < 1) {
      const glm::ivec2 scaled = Scaled(size);
      EnsureScaledTarget(scaled);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
      glViewport(0, 0, scaled.x, scaled.y);
      if (w.part == Part::kBlit) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        continue;
      }
    }
    scene_.Warm(w.step, quality);
  } while (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < milliseconds);
}

void Renderer::DrawView(const engine::Engine& engine, glm::ivec2 size, const Look& look) {
  if (look.quality >= 1) {
    scene_.Draw(engine, size, look, stats_);
    return;
  }
  // Fewer pixels for the 3D view; the UI stays sharp at full size.
  const glm::ivec2 scaled = Scaled(size);
  EnsureScaledTarget(scaled);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, scaled.x, scaled.y);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene_.Draw(engine, scaled, look, stats_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the back buffer in a double-buffered window, so call it after Draw and before the swap,
// which leaves those contents undefined.
std::vector<uint8_t> Renderer::ReadPixels(glm::ivec2 size) {
  std::vector<uint8_t> bottomFirst(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  std::vector<uint8_t> out(bottomFirst.size());
  const size_t row = static_cast<size_t>(size.x) * 4;
  // GL returns the bottom row first, so rows are reversed: with a height of 3, output row 0 comes
  // from source row 2.
  for (int y = 0; y < size.y; ++y)
    std::copy_n(&bottomFirst[static_cast<size_t>(size.y - 1 - y) * row], row, &out[static_cast<size_t>(y) * row]);
  // The window has no use for alpha; a PNG with holes in it would look broken.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

bool WritePng(const std::string& file, glm::ivec2 size, const std::vector<uint8_t>& rgba) {
  // Not stbi_write_png: it reports a file whose write or close failed (a full disk) as written.
  struct Out {
    FILE* f;
    bool ok;
  } out{std::fopen(file.c_str(), "wb"), true};
  if (!out.f) return false;
  const int made = stbi_write_png_to_func(
      [](void* context, void* data, int n) {
        auto& o = *static_cast<Out*>(context);
        o.ok = o.ok && std::fwrite(data, 1, static_cast<size_t>(n), o.f) == static_cast<size_t>(n);
      },
      &out, size.x, size.y, 4, rgba.data(), size.x * 4);
  const bool closed = std::fclose(out.f) == 0;
  return made != 0 && out.ok && closed;
}

}  // namespace frontend
