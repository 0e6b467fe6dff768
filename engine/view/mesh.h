#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"

namespace engine {

// Triangles with one colour and one normal per vertex. Flat-shaded meshes repeat a corner
// once per face, so each face keeps its own normal. A renderer's colour multiplies the
// vertex colours: parts painted white take it, dark parts (glass, tyres) stay dark.
struct Mesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
  // A house whose first twelve triangles are its unit cube: drawn faded, only that cube is
  // drawn, its faces clear and its edges kept, so the view through it keeps its contrast.
  bool fadesToEdges = false;

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  // Positions, normals and colours agree in count and every index names a vertex.
  bool Valid() const;

  // A flat quad (corners in order around the face) with its face normal.
  void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color);
  void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, Color color);
  // An axis-aligned box between two corners, six flat faces.
  void AddBox(glm::vec3 min, glm::vec3 max, Color color);
  // A prism along y: the n-gon of the given radius around centre, from y0 to y1.
  void AddCylinder(glm::vec3 centre, float radius, float y0, float y1, int sides, Color color);
  // Another mesh moved by a transform (normals follow its rotation).
  void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
};

}  // namespace engine
