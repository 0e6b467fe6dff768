/*
 * Keeps sprites by name and hands out a checkerboard for unknown ones. Add overwrites a sprite of
 * the same name, and Find returns a pointer into the map, which later additions leave valid.
 */
#include "engine/view/sprite_library.h"

#include "engine/core/log.h"

namespace engine {

SpriteLibrary& SpriteLibrary::Shared() {
  static SpriteLibrary library;
  return library;
}

void SpriteLibrary::Add(std::string name, Sprite sprite) { sprites_[std::move(name)] = std::move(sprite); }

bool SpriteLibrary::Contains(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

const Sprite& SpriteLibrary::Missing() {
  static const Sprite checkers = [] {
    Sprite s;
    s.plate = false;
    SpriteShape back;
    back.radius = 0;
    back.color = Color::Black();
    s.shapes.push_back(back);
    constexpr int kSquares = 4;
    // Odd rows start one square to the right: row 0 fills x = 0 and 2, row 1 fills x = 1 and 3,
    // and the black back shows between.
    for (int y = 0; y < kSquares; ++y)
      for (int x = (y % 2); x < kSquares; x += 2) {
        SpriteShape square;
        square.a = glm::vec2(x, y) / static_cast<float>(kSquares);
        square.b = square.a + glm::vec2(1.0f / kSquares);
        square.radius = 0;
        square.color = Color{1, 0, 1, 1};
        s.shapes.push_back(square);
      }
    return s;
  }();
  return checkers;
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return &it->second;
  // Logged names are remembered, since a lookup may repeat every frame.
  if (reported_.find(name) == reported_.end()) {
    reported_.emplace(name);
    log::Error("sprite '" + std::string(name) + "' is missing: drawn as a checkerboard");
  }
  return &Missing();
}

}  // namespace engine
