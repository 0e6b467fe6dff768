/*
 * Turns a sprite's shapes into pixels by measuring, at each pixel's centre, the signed distance to
 * each shape and making a cover between 0 and 1 of it. Distance works in unit-square coordinates
 * with y up, and RasterizeSprite lays the shapes over one another in list order, later ones on
 * top. Nothing is kept between calls.
 */
#include "frontend/sprite_raster.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/view/sprite_library.h"

namespace frontend {
namespace {

using Kind = engine::SpriteShape::Kind;

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  // A segment of no length would divide by zero; t = 0 makes this the distance to the point a.
  float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Signed distance in unit-square units; negative inside.
float Distance(const engine::SpriteShape& s, glm::vec2 p) {
  switch (s.kind) {
    case Kind::Rect: {
      glm::vec2 lo = glm::min(s.a, s.b), hi = glm::max(s.a, s.b);
      glm::vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
      // The radius is held to half the shorter side: a 0.4 by 0.2 rect asking for 0.5 gets 0.1 and
      // becomes a pill.
      float r = std::min({s.radius, half.x, half.y});
      glm::vec2 q = glm::abs(p - c) - (half - glm::vec2(r));
      return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    case Kind::Circle: return glm::length(p - s.a) - s.radius;
    case Kind::Ring: {
      glm::vec2 d = p - s.a;
      // Degrees clockwise from the top, since x is passed before y: a point straight to the right
      // gives 90.
      float angle = std::atan2(d.x, d.y) * 57.2957795f;
      if (angle < 0) angle += 360;
      float ring = std::abs(glm::length(d) - s.radius) - s.width * 0.5f;
      if (angle >= s.arcStart && angle <= s.arcEnd) return ring;
      auto end = [&](float deg) {
        float r = deg / 57.2957795f;
        return glm::length(p - (s.a + glm::vec2(std::sin(r), std::cos(r)) * s.radius)) - s.width * 0.5f;
      };
      return std::min(end(s.arcStart), end(s.arcEnd));
    }
    case Kind::Triangle: {
      float e = std::min({SegmentDistance(p, s.a, s.b), SegmentDistance(p, s.b, s.c), SegmentDistance(p, s.c, s.a)});
      float d0 = Cross(s.b - s.a, p - s.a), d1 = Cross(s.c - s.b, p - s.b), d2 = Cross(s.a - s.c, p - s.c);
      // Either winding counts, so the corners may come in any order.
      bool inside = (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
      return inside ? -e : e;
    }
    case Kind::Line: return SegmentDistance(p, s.a, s.b) - s.width * 0.5f;
  }
  return 1;
}

}  // namespace

std::vector<uint8_t> RasterizeSprite(const engine::Sprite& sprite, int size) {
  std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  // Edges fade over 1.2 pixels: at size 128 that is 0.009375, and a pixel centre exactly on an
  // outline gets half cover.
  const float aa = 1.2f / static_cast<float>(size);
  const float n = static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Row 0 is the top of the icon, as the UI's quads map it.
      glm::vec2 p{(static_cast<float>(x) + 0.5f) / n, 1 - (static_cast<float>(y) + 0.5f) / n};
      glm::vec4 c(0.0f);
      for (const engine::SpriteShape& s : sprite.shapes) {
        float cover = std::clamp(0.5f - Distance(s, p) / aa, 0.0f, 1.0f) * s.color.a;
        glm::vec3 rgb(s.color.r, s.color.g, s.color.b);
        c = glm::vec4(glm::vec3(c) * (1 - cover) + rgb * cover, c.w + cover * (1 - c.w));
      }
      // Accumulated premultiplied; stored straight, so edges keep their colour.
      uint8_t* o = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      // Opaque red at half cover accumulates as (0.5, 0, 0, 0.5); the division brings back full
      // red, stored as 255, 0, 0, 127. A pixel no shape touches becomes white with alpha 0.
      glm::vec3 straight = c.w > 0 ? glm::clamp(glm::vec3(c) / std::max(c.w, 1e-4f), 0.0f, 1.0f) : glm::vec3(1.0f);
      o[0] = static_cast<uint8_t>(straight.x * 255);
      o[1] = static_cast<uint8_t>(straight.y * 255);
      o[2] = static_cast<uint8_t>(straight.z * 255);
      o[3] = static_cast<uint8_t>(std::clamp(c.w, 0.0f, 1.0f) * 255);
    }
  return px;
}

}  // namespace frontend
