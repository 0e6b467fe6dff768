#pragma once
// Flat geometry of a town, on the ground plane: a glm::vec2 is (x, z) in metres.
#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace pursuit::content::town {

using Quad = std::array<glm::vec2, 4>;  // a convex quadrilateral, corners in order

struct Interval {
  float from = 0, to = 0;
  float length() const { return to - from; }
};

// A rectangle laid along an axis: from origin along the unit direction dir over [t0, t1],
// and across it (to the left of dir) over [l0, l1]. Road surfaces, sidewalks, markings and
// building footprints are all strips.
struct Strip {
  glm::vec2 origin{0.0f};
  glm::vec2 dir{0.0f, 1.0f};
  float t0 = 0, t1 = 0;
  float l0 = 0, l1 = 0;

  glm::vec2 left() const { return {-dir.y, dir.x}; }
  glm::vec2 At(float t, float l) const { return origin + dir * t + left() * l; }
  glm::vec2 Local(glm::vec2 p) const {
    glm::vec2 d = p - origin;
    return {glm::dot(d, dir), glm::dot(d, left())};
  }
  glm::vec2 center() const { return At((t0 + t1) / 2, (l0 + l1) / 2); }
  float length() const { return t1 - t0; }
  float width() const { return l1 - l0; }
  Quad Corners() const { return {At(t0, l0), At(t1, l0), At(t1, l1), At(t0, l1)}; }
  // Inside, at least inset from the long sides (the ends count as they are).
  bool Contains(glm::vec2 p, float inset = 0) const {
    glm::vec2 q = Local(p);
    return q.x >= t0 && q.x <= t1 && q.y >= l0 + inset && q.y <= l1 - inset;
  }
  // The same strip grown by margin on every side.
  Strip Grown(float margin) const { return {origin, dir, t0 - margin, t1 + margin, l0 - margin, l1 + margin}; }
};

// A strip of the given size centred at center with its length along dir.
Strip CenteredStrip(glm::vec2 center, glm::vec2 dir, float length, float width);

// Compass heading in degrees (0 along +z, 90 along +x) of a direction, in [0, 360).
float HeadingOf(glm::vec2 dir);
glm::vec2 DirectionOf(float headingDegrees);
// The smallest angle between two headings, 0..180 degrees.
float HeadingDifference(float a, float b);

struct Bounds {
  glm::vec2 min{0.0f}, max{0.0f};
  bool empty = true;
  void Add(glm::vec2 p);
  void Add(const Quad& q);
  bool Overlaps(const Bounds& o) const {
    return !empty && !o.empty && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};
Bounds BoundsOf(const Quad& q);

// True when the two convex quads overlap by more than tolerance (touching is not overlap).
bool Overlap(const Quad& a, const Quad& b, float tolerance = 0.01f);

// The part of the band's length [t0, t1] that the quad covers: the quad is cut to the band's
// width, shrunk by tolerance on both long sides, and projected on its axis. Empty when the
// quad misses the band.
std::optional<Interval> CoveredSpan(const Strip& band, const Quad& quad, float tolerance = 0.01f);

// base minus every cut, in order along the axis; pieces shorter than minLength are dropped.
std::vector<Interval> Subtract(Interval base, std::vector<Interval> cuts, float minLength);

// Where the segments a0-a1 and b0-b1 meet: the parameters along both (0..1), if they do.
// Parallel segments give nothing, even when they overlap (see CollinearOverlap).
std::optional<glm::vec2> SegmentIntersection(glm::vec2 a0, glm::vec2 a1, glm::vec2 b0, glm::vec2 b1);
// True when the segments lie on one line and share more than tolerance of their length.
bool CollinearOverlap(glm::vec2 a0, glm::vec2 a1, glm::vec2 b0, glm::vec2 b1, float tolerance);
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);

}  // namespace pursuit::content::town
