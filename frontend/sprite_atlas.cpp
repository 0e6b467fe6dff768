/*
 * Keeps one RGBA texture of equal icon cells and hands out texture coordinates for them by name.
 * Find answers from cells_ when it can; otherwise it takes the next cell, has RasterizeSprite draw
 * the shapes on the CPU and uploads the result. When the rows run out, Grow doubles the texture's
 * height and copies the old cells across. Init has to run before the first Find, with a GL context
 * current.
 */
#include "frontend/sprite_atlas.h"

#include <cstdint>
#include <vector>

#include "engine/view/sprite_library.h"
#include "frontend/sprite_raster.h"

namespace frontend {

SpriteAtlas::~SpriteAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

namespace {

constexpr int kWidth = SpriteAtlas::kCell * SpriteAtlas::kCells;

// A texture of that many rows of cells, cleared a row at a time (no buffer its size).
GLuint MakeTexture(int rows) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const int height = rows * SpriteAtlas::kCell;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  const std::vector<uint8_t> clear(static_cast<size_t>(kWidth) * SpriteAtlas::kCell * 4, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int y = 0; y < height; y += SpriteAtlas::kCell)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, kWidth, SpriteAtlas::kCell, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

void SpriteAtlas::Init() { texture_ = MakeTexture(rows_); }

void SpriteAtlas::Grow() {
  // Taken before rows_ doubles, since height() follows rows_: going from 1 row to 2, the copy has
  // to cover 128 pixels, not 256.
  const int oldHeight = height();
  rows_ *= 2;
  const GLuint grown = MakeTexture(rows_);
  // The cells drawn so far, copied on the GPU through a framebuffer over the old texture.
  GLint reading = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // Reads from the framebuffer and writes to the bound texture, still the new one because
  // MakeTexture leaves it bound; binding another in between would send the cells elsewhere.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kWidth, oldHeight);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &texture_);
  texture_ = grown;
}

bool SpriteAtlas::Find(std::string_view name, const engine::Sprite& sprite, glm::vec4& uv) {
  if (sprite.shapes.empty()) return false;
  const float width = kWidth;
  auto normalised = [&](glm::vec4 px) {
    const float h = static_cast<float>(height());
    return glm::vec4(px.x / width, px.y / h, px.z / width, px.w / h);
  };
  auto it = cells_.find(std::string(name));
  if (it != cells_.end()) {
    uv = normalised(it->second);
    return true;
  }
  if (used_ >= kCells * kCells) return false;
  if (used_ >= kCells * rows_) Grow();
  const std::vector<uint8_t> px = RasterizeSprite(sprite, kCell);
  const int cx = used_ % kCells, cy = used_ / kCells;
  ++used_;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, cx * kCell, cy * kCell, kCell, kCell, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  const float inset = 0.5f;
  // Half a texel in from each side, so linear filtering at the border does not mix in the
  // neighbouring cell. Cell 9 is column 1, row 1, and runs from 128.5 to 255.5 both ways.
  const glm::vec4 cell{static_cast<float>(cx * kCell) + inset, static_cast<float>(cy * kCell) + inset,
                       static_cast<float>((cx + 1) * kCell) - inset, static_cast<float>((cy + 1) * kCell) - inset};
  cells_.emplace(std::string(name), cell);
  uv = normalised(cell);
  return true;
}

}  // namespace frontend
