#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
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

// Sprites by name. An unknown name draws a plain rect in the image's colour. Main thread.
class SpriteLibrary {
 public:
  static SpriteLibrary& Shared();
  void Add(std::string name, Sprite sprite);
  const Sprite* Find(std::string_view name) const;
  size_t size() const { return sprites_.size(); }

 private:
  std::unordered_map<std::string, Sprite> sprites_;
};

}  // namespace engine
