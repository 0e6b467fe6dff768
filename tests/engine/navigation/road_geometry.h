#pragma once
// Flat road pieces as triangles, the way a level builder hands them to the navigation mesh.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::test {

struct Rect {
  float x0, z0, x1, z1;
  bool Contains(glm::vec3 p, float margin = 0) const {
    return p.x >= x0 - margin && p.x <= x1 + margin && p.z >= z0 - margin && p.z <= z1 + margin;
  }
};

enum class Winding { Up, Down, Mixed };

struct Roads {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  std::vector<Rect> rects;

  // One rectangle of road at height y, as two triangles wound as asked.
  Roads& Add(Rect r, Winding w = Winding::Up, float y = 0) {
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {{r.x0, y, r.z0}, {r.x1, y, r.z0}, {r.x1, y, r.z1}, {r.x0, y, r.z1}});
    // (0, 3, 2) faces up: (v3 - v0) x (v2 - v0) has positive y for this layout.
    const uint32_t up1[3] = {0, 3, 2}, up2[3] = {0, 2, 1};
    const uint32_t down1[3] = {0, 2, 3}, down2[3] = {0, 1, 2};
    const bool flip1 = w == Winding::Down || w == Winding::Mixed, flip2 = w == Winding::Down;
    for (uint32_t i : flip1 ? down1 : up1) indices.push_back(base + i);
    for (uint32_t i : flip2 ? down2 : up2) indices.push_back(base + i);
    rects.push_back(r);
    return *this;
  }

  bool OnRoad(glm::vec3 p, float margin = 0) const {
    for (const Rect& r : rects)
      if (r.Contains(p, margin)) return true;
    return false;
  }
};

// An L: 10 m wide, 100 m along x, then 100 m up z; the inner corner of the bend is (90, 10).
inline Roads LRoad(Winding w = Winding::Up) {
  Roads r;
  r.Add({0, 0, 100, 10}, w).Add({90, 0, 100, 100}, w);
  return r;
}

// A town of blocks x blocks square blocks with roads between and around them.
inline Roads RoadGrid(int blocks, float block, float road) {
  Roads r;
  const float size = static_cast<float>(blocks) * (block + road) + road;
  for (int i = 0; i <= blocks; ++i) {
    const float a = static_cast<float>(i) * (block + road);
    r.Add({a, 0, a + road, size});  // along z
    r.Add({0, a, size, a + road});  // along x
  }
  return r;
}

}  // namespace engine::test
