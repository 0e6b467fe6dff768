#pragma once
// Small builders for the flat shapes the icons are drawn with (unit square, y up).
#include <initializer_list>

#include "engine/view/sprite_library.h"

namespace pursuit::content::icons {

using Kind = engine::SpriteShape::Kind;

inline engine::SpriteShape Shape(Kind kind, glm::vec2 a, glm::vec2 b = {1, 1}, float radius = 0.5f, float width = 0.1f) {
  engine::SpriteShape s;
  s.kind = kind;
  s.a = a;
  s.b = b;
  s.radius = radius;
  s.width = width;
  return s;
}

inline engine::SpriteShape Colored(engine::SpriteShape s, engine::Color color) {
  s.color = color;
  return s;
}

// Shapes on nothing: the image shows through where they leave the square empty.
inline engine::Sprite Icon(std::initializer_list<engine::SpriteShape> shapes) {
  engine::Sprite s;
  s.plate = false;
  s.shapes = shapes;
  return s;
}

// A darker (k < 1) or lighter (k > 1) shade of a colour.
inline engine::Color Shade(engine::Color c, float k) {
  auto channel = [k](float v) { return v * k > 1 ? 1.0f : v * k; };
  return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

}  // namespace pursuit::content::icons
