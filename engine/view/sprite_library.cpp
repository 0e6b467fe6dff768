/*
 * Maps names to sprites in one shared table; Find returns a pointer into it, so adding the same
 * name again changes the sprite it points to.
 */
#include "engine/view/sprite_library.h"

namespace engine {

SpriteLibrary& SpriteLibrary::Shared() {
  static SpriteLibrary library;
  return library;
}

void SpriteLibrary::Add(std::string name, Sprite sprite) { sprites_[std::move(name)] = std::move(sprite); }

const Sprite* SpriteLibrary::Find(std::string_view name) const {
  auto it = sprites_.find(std::string(name));
  return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace engine
