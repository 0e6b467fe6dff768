#pragma once
// The streets of a town as a graph: centre lines cut at every crossing into segments that
// meet at nodes, and the flat surface of each segment, long enough to close its junctions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/town/geometry.h"
#include "content/town/spatial_grid.h"
#include "content/town/town_plan.h"

namespace pursuit::content::town {

struct RoadSegment {
  glm::vec2 a{0.0f}, b{0.0f};  // centre line
  float width = 10;
  int source = 0;  // index in town.roads
  int nodeA = -1, nodeB = -1;
  // How far the surface runs on past a and past b, per metre of half width: at a bend the
  // two surfaces are mitred so that their outer edges meet; where a street ends on a
  // through road it stops at the through road's centre line.
  float extendA = 0, extendB = 0;

  float halfWidth() const { return width / 2; }
  float length() const { return glm::length(b - a); }
  glm::vec2 dir() const { return (b - a) / length(); }
  // The strip around the centre line, across [-h - outset, h + outset] with h the half
  // width, run on past the ends as the junctions need (scaled by the reach h + outset).
  Strip Band(float l0, float l1, float reach) const {
    return {a, dir(), -extendA * reach, length() + extendB * reach, l0, l1};
  }
  Strip Surface() const { return Band(-halfWidth(), halfWidth(), halfWidth()); }
};

struct RoadNode {
  glm::vec2 at{0.0f};
  std::vector<int> segments;  // every segment with an end here
};

class RoadNetwork {
 public:
  // The network of the town's roads, or nothing with error set to "town.roads[i]: ...".
  static std::optional<RoadNetwork> Build(const std::vector<RoadPlan>& roads, std::string& error);

  const std::vector<RoadSegment>& segments() const { return segments_; }
  const std::vector<RoadNode>& nodes() const { return nodes_; }
  const Quad& surface(int segment) const { return surfaces_[static_cast<size_t>(segment)]; }

  // On some road's surface, at least inset from its edges across the road.
  bool OnRoad(glm::vec2 p, float inset = 0) const;
  // The first segment whose surface, grown by margin, overlaps the quad; -1 if none.
  int FirstOverlap(const Quad& q, float margin = 0) const;
  // Each segment whose bounds come near the given bounds, once.
  template <class F>
  void VisitNear(const Bounds& b, F&& visit) const {
    grid_.Visit(b, [&](int i) {
      visit(i);
      return false;
    });
  }

  // The road surface as triangles at y = 0, wound to face up (for the collider and the
  // navigation mesh).
  void Triangles(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices) const;
  float totalLength() const;

 private:
  void IndexSurfaces();
  bool CheckSpacing(std::string& error) const;

  std::vector<RoadSegment> segments_;
  std::vector<RoadNode> nodes_;
  std::vector<Quad> surfaces_;
  std::vector<Bounds> bounds_;
  SpatialGrid grid_{40};
};

}  // namespace pursuit::content::town
