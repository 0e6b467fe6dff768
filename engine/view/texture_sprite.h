#pragma once
#include <memory>

#include "engine/view/texture_2d.h"

namespace engine {

// A region of a picture, in its pixels from the bottom-left corner; a region may start and
// end between pixels.
struct TextureSprite {
  struct Region {
    float x = 0, y = 0, width = 0, height = 0;
  };
  std::shared_ptr<const Texture2D> texture;
  Region rect;
};

}  // namespace engine
