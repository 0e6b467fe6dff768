/*
 * Measures a polyline and finds the point or segment at a fraction of its length. Init walks the
 * segments once and stores the running length at the end of each. GetPoint and GetSegment search
 * those stored lengths, while the points themselves are read live, so Init has to run before
 * either can place a fraction.
 */
#include "game/util/segmented_line.h"

#include <glm/glm.hpp>

namespace pursuit {

LinePoints::iterator LinePoints::end() const { return {this, line_->GetCount()}; }

glm::vec3 LinePoints::At(int index) const {
  glm::vec3 p = line_->GetSegmentPoint(index);
  if (line_->WorldCoord() == worldCoord_) return p;
  const engine::Transform& t = line_->transform();
  return worldCoord_ ? t.TransformPoint(p) : t.InverseTransformPoint(p);
}

glm::vec3 SegmentedLine::SegmentEnd(int segment) const {
  return Closed() && segment == SegmentCount() - 1 ? GetSegmentPoint(0) : GetSegmentPoint(segment + 1);
}

void SegmentedLine::Init() {
  totalLenght = 0;
  const int segments = SegmentCount();
  lenghts.assign(static_cast<size_t>(segments > 0 ? segments : 0), 0.0f);
  glm::vec3 p = GetPoint(0);
  for (int i = 0; i < segments; ++i) {
    glm::vec3 q = SegmentEnd(i);
    totalLenght += glm::length(q - p);
    lenghts[static_cast<size_t>(i)] = TotalLenght();
    p = q;
  }
}

glm::vec3 SegmentedLine::GetPoint(float t) const {
  if (t <= 0) return GetSegmentPoint(0);
  const float d = TotalLenght() * t;
  // Points at x = 0, 3 and 7 store 3 and 7; t = 0.5 gives d = 3.5, so the second segment is taken
  // at f = 0.5 / 4 = 0.125, which is x = 3.5.
  for (size_t i = 0; i < lenghts.size(); ++i) {
    if (!(d < lenghts[i])) continue;
    const int index = static_cast<int>(i);
    glm::vec3 a = GetSegmentPoint(index), b = SegmentEnd(index);
    float s = i == 0 ? 0 : lenghts[i - 1];
    // While the points stand as measured, a zero-length segment is never chosen, since its stored
    // end equals the one before; duplicate points thus do not divide by zero.
    float f = glm::clamp((d - s) / glm::length(b - a), 0.0f, 1.0f);
    return a + (b - a) * f;
  }
  if (lenghts.empty()) return GetSegmentPoint(0);
  return SegmentEnd(static_cast<int>(lenghts.size()) - 1);
}

int SegmentedLine::GetSegment(float t) const {
  if (t <= 0) return 0;
  const float d = TotalLenght() * t;
  for (size_t i = 0; i < lenghts.size(); ++i)
    if (d < lenghts[i]) return static_cast<int>(i);
  return SegmentCount() - 1;
}

std::pair<glm::vec3, glm::vec3> SegmentedLine::GetPlane() const {
  const int n = GetCount();
  if (n < 2) return {glm::vec3(0.0f), glm::vec3(0.0f)};
  LinePoints points = GetPoints(true);
  glm::vec3 c(0.0f);
  for (glm::vec3 p : points) c += p;
  c /= static_cast<float>(n);
  // With exactly two points the centroid lies midway between them, so the cross product and the
  // normal are zero.
  glm::vec3 normal = glm::cross(points.At(0) - c, points.At(1) - c);
  float length = glm::length(normal);
  normal = length > 0.00001f ? normal / length : glm::vec3(0.0f);
  return {c, normal};
}

}  // namespace pursuit
