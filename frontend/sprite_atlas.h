#pragma once
// The icons of the sprite library rasterised once into one texture.
#include "frontend/gl.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {
struct Sprite;
}

namespace frontend {

class SpriteAtlas {
 public:
  static constexpr int kCell = 128;
  static constexpr int kCells = 8;  // per side, when full

  SpriteAtlas() = default;
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  void Init();
  GLuint texture() const { return texture_; }
  // The texture's height in pixels: it starts a row of cells high and doubles as cells are
  // asked for (a scene shows a handful of icons), so a v given out before a growth is to be
  // scaled by the old height over the new one; a power of two, the scaled v is exact.
  int height() const { return rows_ * kCell; }
  // The atlas rect (u0, v0, u1, v1) of the sprite's shapes, rasterised on first use; false
  // when it has no shapes or no room is left.
  bool Find(std::string_view name, const engine::Sprite& sprite, glm::vec4& uv);

 private:
  void Grow();

  GLuint texture_ = 0;
  std::unordered_map<std::string, glm::vec4> cells_;  // in pixels
  int used_ = 0;
  int rows_ = 1;
};

}  // namespace frontend
