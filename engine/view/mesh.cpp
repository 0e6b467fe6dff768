/*
 * Checks triangle meshes and builds them by appending to shared vertex and index arrays. Each
 * adding method takes the current vertex count as its base, pushes position, normal and colour
 * together, then adds indices offset by that base, so earlier triangles are left alone. Boxes and
 * cylinders are made of quads and triangles, and the order of the corners alone decides which way
 * their normals face.
 */
#include "engine/view/mesh.h"

#include <cmath>

namespace engine {

bool Mesh::Valid() const {
  if (normals.size() != positions.size() || colors.size() != positions.size() || indices.size() % 3 != 0) return false;
  for (uint32_t i : indices)
    if (i >= positions.size()) return false;
  return true;
}

void Mesh::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color) {
  // Only a, b and c set the normal, so d must lie in their plane for it to fit the whole quad.
  // Corners counter-clockwise to the viewer give a normal towards them: edges (1, 0, 0) and (1, 1,
  // 0) cross to (0, 0, 1).
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // Coincident or collinear corners have no direction of their own; up stands in, since dividing
  // by zero would store NaN.
  n = len > 0 ? n / len : glm::vec3(0, 1, 0);
  auto base = static_cast<uint32_t>(positions.size());
  for (glm::vec3 p : {a, b, c, d}) {
    positions.push_back(p);
    normals.push_back(n);
    colors.push_back(color);
  }
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Mesh::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Color color) {
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  n = len > 0 ? n / len : glm::vec3(0, 1, 0);
  auto base = static_cast<uint32_t>(positions.size());
  for (glm::vec3 p : {a, b, c}) {
    positions.push_back(p);
    normals.push_back(n);
    colors.push_back(color);
  }
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Mesh::AddBox(glm::vec3 lo, glm::vec3 hi, Color color) {
  // Counter-clockwise seen from outside.
  AddQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, color);  // top
  AddQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, color);  // bottom
  AddQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, color);  // +z
  AddQuad({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, color);  // -z
  AddQuad({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, color);  // +x
  AddQuad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, color);  // -x
}

// Each side adds 4 + 3 + 3 = 10 vertices and 4 triangles, so 8 sides give 80 and 32. Zero or fewer
// sides add nothing. The faces point outwards only when y1 is above y0.
void Mesh::AddCylinder(glm::vec3 c, float r, float y0, float y1, int sides, Color color) {
  constexpr float kTau = 6.28318531f;
  for (int i = 0; i < sides; ++i) {
    float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
    float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
    glm::vec3 p0{c.x + r * std::cos(a0), 0, c.z + r * std::sin(a0)};
    glm::vec3 p1{c.x + r * std::cos(a1), 0, c.z + r * std::sin(a1)};
    glm::vec3 lo0{p0.x, y0, p0.z}, lo1{p1.x, y0, p1.z}, hi0{p0.x, y1, p0.z}, hi1{p1.x, y1, p1.z};
    AddQuad(lo0, hi0, hi1, lo1, color);
    AddTriangle({c.x, y1, c.z}, hi1, hi0, color);
    AddTriangle({c.x, y0, c.z}, lo0, lo1, color);
  }
}

void Mesh::Append(const Mesh& other, const glm::mat4& m) {
  auto base = static_cast<uint32_t>(positions.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scale:
  // doubling x turns (1, 1, 0) into (0.5, 1, 0) before it is normalized.
  glm::mat3 rot = glm::transpose(glm::inverse(glm::mat3(m)));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(m * glm::vec4(other.positions[i], 1.0f)));
    normals.push_back(glm::normalize(rot * other.normals[i]));
    colors.push_back(other.colors[i]);
  }
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace engine
