/*
 * Works out how shapes on the ground plane lie to one another: whether they overlap, what length
 * of a band they cover, what remains of it after cuts, and where segments cross. Overlap settles
 * far-apart quads by their Bounds, then looks for an edge normal that separates them. CoveredSpan
 * clips a quad in the band's own coordinates, and its intervals have the form that Subtract takes
 * as cuts. Nothing is kept between calls.
 */
#include "content/town/geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace pursuit::content::town {

Strip CenteredStrip(glm::vec2 center, glm::vec2 dir, float length, float width) {
  return {center, dir, -length / 2, length / 2, -width / 2, width / 2};
}

float HeadingOf(glm::vec2 dir) {
  // The x part goes first, so that 0 lies along +z and angles grow towards +x: (1, 0) gives 90,
  // while (-1, 0) gives -90 and becomes 270.
  float deg = std::atan2(dir.x, dir.y) * 180.0f / engine::Pi;
  return deg < 0 ? deg + 360 : deg;
}

glm::vec2 DirectionOf(float headingDegrees) {
  float r = headingDegrees * engine::Pi / 180.0f;
  return {std::sin(r), std::cos(r)};
}

float HeadingDifference(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

void Bounds::Add(glm::vec2 p) {
  // The first point replaces the default zeros; without this the box would stretch to the origin.
  if (empty) {
    min = max = p;
    empty = false;
    return;
  }
  min = glm::min(min, p);
  max = glm::max(max, p);
}

void Bounds::Add(const Quad& q) {
  for (glm::vec2 p : q) Add(p);
}

Bounds BoundsOf(const Quad& q) {
  Bounds b;
  b.Add(q);
  return b;
}

namespace {

void Project(const Quad& q, glm::vec2 axis, float& lo, float& hi) {
  lo = hi = glm::dot(q[0], axis);
  for (size_t i = 1; i < q.size(); ++i) {
    float d = glm::dot(q[i], axis);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

// True when some edge normal of q separates a and b (or leaves no more than tolerance).
bool Separates(const Quad& q, const Quad& a, const Quad& b, float tolerance) {
  for (size_t i = 0; i < q.size(); ++i) {
    glm::vec2 edge = q[(i + 1) % q.size()] - q[i];
    float len = glm::length(edge);
    if (len < 1e-6f) continue;
    glm::vec2 axis{-edge.y / len, edge.x / len};
    float aLo, aHi, bLo, bHi;
    Project(a, axis, aLo, aHi);
    Project(b, axis, bLo, bHi);
    // The two shadows share this much of the axis, and a negative value is a gap between them. One
    // such axis is proof enough that convex quads do not overlap.
    if (std::min(aHi, bHi) - std::max(aLo, bLo) <= tolerance) return true;
  }
  return false;
}

// Sutherland-Hodgman against one half-plane: keeps the points with side(p) >= 0.
template <class F>
std::vector<glm::vec2> ClipHalf(const std::vector<glm::vec2>& poly, F side) {
  std::vector<glm::vec2> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    float sa = side(a), sb = side(b);
    if (sa >= 0) out.push_back(a);
    // The edge crosses the line here. With side values of 3 at a and -1 at b, the new point lies 3
    // / 4 of the way to b.
    if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
  }
  return out;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

bool Overlap(const Quad& a, const Quad& b, float tolerance) {
  if (!BoundsOf(a).Overlaps(BoundsOf(b))) return false;
  return !Separates(a, a, b, tolerance) && !Separates(b, a, b, tolerance);
}

std::optional<Interval> CoveredSpan(const Strip& band, const Quad& quad, float tolerance) {
  std::vector<glm::vec2> local;
  local.reserve(4);
  for (glm::vec2 p : quad) local.push_back(band.Local(p));
  // Local points hold the distance along the band in x and across it in y. The sides move in by
  // tolerance, so a quad that merely touches the band covers nothing. The ends t0 and t1 play no
  // part, so a span may reach past them.
  float lo = band.l0 + tolerance, hi = band.l1 - tolerance;
  local = ClipHalf(local, [lo](glm::vec2 p) { return p.y - lo; });
  if (local.empty()) return std::nullopt;
  local = ClipHalf(local, [hi](glm::vec2 p) { return hi - p.y; });
  if (local.empty()) return std::nullopt;
  Interval span{local[0].x, local[0].x};
  for (glm::vec2 p : local) {
    span.from = std::min(span.from, p.x);
    span.to = std::max(span.to, p.x);
  }
  return span;
}

std::vector<Interval> Subtract(Interval base, std::vector<Interval> cuts, float minLength) {
  std::sort(cuts.begin(), cuts.end(), [](const Interval& a, const Interval& b) { return a.from < b.from; });
  std::vector<Interval> out;
  // Cuts may overlap, since this moves only forward. Base 0..10 with cuts 2..4 and 3..6 and a
  // minLength of 1 leaves 0..2 and 6..10.
  float at = base.from;
  for (const Interval& c : cuts) {
    if (c.to <= at) continue;
    if (c.from >= base.to) break;
    if (c.from - at >= minLength) out.push_back({at, c.from});
    at = std::max(at, c.to);
  }
  if (base.to - at >= minLength) out.push_back({at, base.to});
  return out;
}

std::optional<glm::vec2> SegmentIntersection(glm::vec2 a0, glm::vec2 a1, glm::vec2 b0, glm::vec2 b1) {
  glm::vec2 r = a1 - a0, s = b1 - b0;
  float denom = Cross(r, s);
  // The bound grows with both lengths, so it measures the angle between the segments; the small
  // constant catches segments of no length.
  if (std::fabs(denom) < 1e-9f * glm::length(r) * glm::length(s) + 1e-12f) return std::nullopt;
  glm::vec2 qp = b0 - a0;
  float t = Cross(qp, s) / denom, u = Cross(qp, r) / denom;
  // A little slack at the ends, so a street that ends on another one meets it.
  const float slackA = 0.01f / std::max(glm::length(r), 1e-3f), slackB = 0.01f / std::max(glm::length(s), 1e-3f);
  if (t < -slackA || t > 1 + slackA || u < -slackB || u > 1 + slackB) return std::nullopt;
  return glm::vec2{std::clamp(t, 0.0f, 1.0f), std::clamp(u, 0.0f, 1.0f)};
}

bool CollinearOverlap(glm::vec2 a0, glm::vec2 a1, glm::vec2 b0, glm::vec2 b1, float tolerance) {
  glm::vec2 r = a1 - a0;
  float len = glm::length(r);
  if (len < 1e-6f) return false;
  glm::vec2 d = r / len;
  if (std::fabs(Cross(d, b0 - a0)) > tolerance || std::fabs(Cross(d, b1 - a0)) > tolerance) return false;
  float s0 = glm::dot(b0 - a0, d), s1 = glm::dot(b1 - a0, d);
  if (s0 > s1) std::swap(s0, s1);
  return std::min(len, s1) - std::max(0.0f, s0) > tolerance;
}

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A segment of no length counts as the point a.
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

}  // namespace pursuit::content::town
