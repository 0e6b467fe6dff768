#include "frontend/sprite_atlas.h"

#include <cstdint>
#include <vector>

#include "engine/view/sprite_library.h"
#include "frontend/sprite_raster.h"

namespace frontend {

SpriteAtlas::~SpriteAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

void SpriteAtlas::Init() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  const int size = kCell * kCells;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Cleared a row of cells at a time: no buffer the size of the atlas.
  const std::vector<uint8_t> clear(static_cast<size_t>(size) * kCell * 4, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int y = 0; y < size; y += kCell) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, size, kCell, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool SpriteAtlas::Find(std::string_view name, const engine::Sprite& sprite, glm::vec4& uv) {
  if (sprite.shapes.empty()) return false;
  auto it = cells_.find(std::string(name));
  if (it != cells_.end()) {
    uv = it->second;
    return true;
  }
  if (used_ >= kCells * kCells) return false;
  const std::vector<uint8_t> px = RasterizeSprite(sprite, kCell);
  const int cx = used_ % kCells, cy = used_ / kCells;
  ++used_;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, cx * kCell, cy * kCell, kCell, kCell, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  const float size = kCell * kCells, inset = 0.5f;
  uv = {(static_cast<float>(cx * kCell) + inset) / size, (static_cast<float>(cy * kCell) + inset) / size,
        (static_cast<float>((cx + 1) * kCell) - inset) / size, (static_cast<float>((cy + 1) * kCell) - inset) / size};
  cells_.emplace(std::string(name), uv);
  return true;
}

}  // namespace frontend
