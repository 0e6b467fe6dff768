/*
 * Cuts a sprite's region out of its texture into a separate texture, as a row of checks followed
 * by one copy. Each failed check logs and returns null before a pixel is read, so the copy only
 * runs on a region already known to fit.
 */
#include "game/dev/sprite_extensions.h"

#include <string>

#include "engine/core/log.h"

namespace pursuit::SpriteExtensions {

std::shared_ptr<engine::Texture2D> GenerateTextureFromSprite(const engine::TextureSprite& _sprite) {
  const engine::Texture2D* source = _sprite.texture.get();
  if (!source) {
    engine::log::Error("GenerateTextureFromSprite: the sprite has no texture");
    return nullptr;
  }
  if (!source->isReadable) {
    engine::log::Error("GenerateTextureFromSprite: the sprite's texture is not readable");
    return nullptr;
  }
  const engine::TextureSprite::Region& r = _sprite.rect;
  // Bounded before the casts, which a huge or NaN value would make undefined.
  auto bounded = [](float v, int limit) { return v > -1.0f && v < static_cast<float>(limit) + 1.0f; };
  const bool sane = bounded(r.x, source->width()) && bounded(r.y, source->height()) &&
                    bounded(r.width, source->width()) && bounded(r.height, source->height());
  // One out-of-range or NaN value turns all four numbers into 0, so the width test below rejects
  // it through the same error path. A width of 0.9 also truncates to 0 and is refused, while an x
  // of -0.5 becomes 0 and can pass.
  const int x = sane ? static_cast<int>(r.x) : 0, y = sane ? static_cast<int>(r.y) : 0;
  const int width = sane ? static_cast<int>(r.width) : 0, height = sane ? static_cast<int>(r.height) : 0;
  if (width < 1 || height < 1 || !source->Contains(x, y, width, height)) {
    engine::log::Error("GenerateTextureFromSprite: the sprite's region " + std::to_string(r.width) + "x" +
                       std::to_string(r.height) + " at (" + std::to_string(r.x) + ", " + std::to_string(r.y) +
                       ") is empty or not inside its texture");
    return nullptr;
  }
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  texture->SetPixels(0, 0, width, height, source->GetPixels(x, y, width, height));
  texture->Apply(true);
  return texture;
}

}  // namespace pursuit::SpriteExtensions
