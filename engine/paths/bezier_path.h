#pragma once
// A smooth path of cubic Bezier segments through anchor points, evaluated by travelled
// distance or by fraction of its length.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace engine {

// What a distance or fraction beyond the ends means.
enum class EndOfPath {
  Loop,     // wraps around: the end continues at the start
  Reverse,  // ping-pong: back from the end to the start, and again
  Stop,     // held at the ends
};

const char* Name(EndOfPath e);

// The anchors are in the object's local space; every query answers in world space through
// the object's transform, so moving, turning or scaling the object carries the path along.
// Tangents are automatic (each anchor's handles follow the bisector of its two legs, about
// a third of the adjacent chord long, longer on bends so that anchors on a circle give a
// circle) unless an anchor has explicit handles. A closed path
// also joins the last anchor to the first, with the same smooth tangents there. Lengths
// and distances are world metres, from an arc-length table that is rebuilt when the
// anchors or the object's transform change.
class BezierPath : public Component {
 public:
  BezierPath() = default;
  BezierPath(std::vector<glm::vec3> anchors, bool closed);

  void SetAnchors(std::vector<glm::vec3> anchors, bool closed);
  void SetAnchor(int index, glm::vec3 local);
  void AddAnchor(glm::vec3 local);
  void SetClosed(bool closed);
  // Handles as offsets from the anchor, in local space: in towards the previous anchor,
  // out towards the next. ClearHandles returns the anchor to automatic tangents.
  void SetHandles(int index, glm::vec3 in, glm::vec3 out);
  void ClearHandles(int index);

  const std::vector<glm::vec3>& anchors() const { return anchors_; }
  int anchorCount() const { return static_cast<int>(anchors_.size()); }
  bool isClosed() const { return closed_; }
  float length() const;

  // t is a fraction of the length: 0 the start, 1 the end.
  glm::vec3 GetPointAtTime(float t, EndOfPath end = EndOfPath::Loop) const;
  glm::vec3 GetDirectionAtTime(float t, EndOfPath end = EndOfPath::Loop) const;
  glm::quat GetRotationAtTime(float t, EndOfPath end = EndOfPath::Loop) const;
  // d is a travelled distance from the start in metres; with Loop a negative one counts
  // back from the end.
  glm::vec3 GetPointAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;
  glm::vec3 GetDirectionAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;
  glm::quat GetRotationAtDistance(float d, EndOfPath end = EndOfPath::Loop) const;

 private:
  struct Sample {
    float distance;  // from the start, world metres
    float t;         // segment index + local parameter
  };
  struct Segment {
    glm::vec3 p0, c0, c1, p1;  // world space
  };
  struct Handles {
    glm::vec3 in, out;
  };

  void Invalidate() { dirty_ = true; }
  void Ensure() const;  // rebuilds the world segments and the table if stale
  float Wrap(float t, EndOfPath end) const;
  float ParameterAt(float fraction) const;  // fraction in 0..1 -> segment parameter
  glm::vec3 PointAt(float t) const;
  glm::vec3 DirectionAt(float t) const;

  std::vector<glm::vec3> anchors_;
  std::vector<std::optional<Handles>> handles_;
  bool closed_ = false;

  mutable bool dirty_ = true;
  mutable glm::mat4 builtFor_{0.0f};
  mutable bool builtAsRoot_ = false;
  mutable uint64_t builtVersion_ = 0;
  mutable std::vector<Segment> segments_;
  mutable std::vector<Sample> table_;
  mutable float length_ = 0;
  mutable glm::vec3 fallbackPoint_{0.0f};
  mutable glm::vec3 fallbackDirection_{0, 0, 1};
};

}  // namespace engine
