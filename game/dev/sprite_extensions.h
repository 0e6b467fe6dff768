#pragma once
#include <memory>

#include "engine/view/texture_2d.h"
#include "engine/view/texture_sprite.h"

namespace pursuit::SpriteExtensions {

// A new picture holding just the sprite's region of its texture, the region's corner and size
// truncated to whole pixels, with its mip levels brought up to date. A sprite without a
// texture, an unreadable texture or a region outside it is logged and gives null.
std::shared_ptr<engine::Texture2D> GenerateTextureFromSprite(const engine::TextureSprite& _sprite);

}  // namespace pursuit::SpriteExtensions
