#pragma once
// A sprite's shapes rasterised on the CPU: the window's sprite atlas and the web page's app
// icon (made at build time) draw them the same way.
#include <cstdint>
#include <vector>

namespace engine {
struct Sprite;
}

namespace frontend {

// size × size RGBA8 with straight alpha, row 0 at the top; the sprite's plate is not drawn.
std::vector<uint8_t> RasterizeSprite(const engine::Sprite& sprite, int size);

}  // namespace frontend
