#include "frontend/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_LIMITS
#include <stb/stb_image_write.h>

namespace frontend {
namespace {
constexpr float kLowQualityScale = 0.75f;
}

Renderer::~Renderer() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool Renderer::Init(GlslTarget target, std::string& error) {
  return scene_.Init(target, error) && ui_.Init(target, error);
}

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
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glClearColor(look.horizon.r, look.horizon.g, look.horizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (look.quality >= 1) {
    scene_.Draw(engine, size, look, stats_);
  } else {
    // Fewer pixels for the 3D view; the UI stays sharp at full size.
    glm::ivec2 scaled(std::max(1, static_cast<int>(std::lround(static_cast<float>(size.x) * kLowQualityScale))),
                      std::max(1, static_cast<int>(std::lround(static_cast<float>(size.y) * kLowQualityScale))));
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
  ui_.Draw(engine, size, stats_);
}

std::vector<uint8_t> Renderer::ReadPixels(glm::ivec2 size) {
  std::vector<uint8_t> bottomFirst(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  std::vector<uint8_t> out(bottomFirst.size());
  const size_t row = static_cast<size_t>(size.x) * 4;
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
