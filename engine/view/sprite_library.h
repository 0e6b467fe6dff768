#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/color.h"

namespace engine {

// One flat shape of an icon, in the unit square of its sprite (0..1, y up).
struct SpriteShape {
  enum class Kind { Rect, Circle, Ring, Triangle, Line };
  Kind kind = Kind::Rect;
  glm::vec2 a{0.0f}, b{1.0f}, c{0.0f};  // Rect: corners a, b; Circle/Ring: centre a; Triangle: a, b, c; Line: a to b
  float radius = 0.5f;                  // Circle, Ring; for Rect the corner radius
  float width = 0.1f;                   // Ring and Line thickness
  float arcStart = 0, arcEnd = 360;     // Ring: degrees clockwise from the top
  Color color = Color::White();
};

// What an Image's sprite name draws: a plate (the whole rect, in the image's colour, with
// rounded corners) and shapes on top, all tinted by the image's colour.
struct Sprite {
  bool plate = true;
  float cornerRadius = 0;  // of the shorter side, 0..0.5
  std::vector<SpriteShape> shapes;
};

// Sprites by name. Main thread.
class SpriteLibrary {
 public:
  static SpriteLibrary& Shared();
  void Add(std::string name, Sprite sprite);
  bool Contains(std::string_view name) const;
  // The sprite to draw for a name. A name nobody added gets a magenta and black checkerboard,
  // which no picture of the game uses, and one log line the first time: a missing picture is
  // seen and heard of, never a quiet white box. Empty names (plain rects) get nullptr.
  const Sprite* Find(std::string_view name) const;
  // The checkerboard, for tests to tell it from a drawn sprite.
  static const Sprite& Missing();
  size_t size() const { return sprites_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Sprite, Hash, std::equal_to<>> sprites_;
  mutable std::unordered_set<std::string, Hash, std::equal_to<>> reported_;
};

}  // namespace engine
