/*
 * Turns local anchors into world-space cubic segments and a table that pairs travelled distance
 * with a curve parameter. Edits only mark this cache stale; the next query rebuilds it through
 * Ensure. A query then wraps its fraction, looks up the parameter in the table and evaluates the
 * segment there. The lookup and evaluation helpers read the cache unchecked, so Ensure must run
 * before them.
 */
#include "engine/paths/bezier_path.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Arc-length samples: about one per 25 cm of control polygon, at least 16 per segment.
constexpr float kSampleSpacing = 0.25f;
constexpr int kMinSamples = 16;
constexpr int kMaxSamples = 512;
constexpr float kEpsilon = 1e-6f;

glm::vec3 Bezier(glm::vec3 p0, glm::vec3 c0, glm::vec3 c1, glm::vec3 p1, float u) {
  const float v = 1 - u;
  return v * v * v * p0 + 3 * v * v * u * c0 + 3 * v * u * u * c1 + u * u * u * p1;
}

// The change of the point per unit of u, not a unit vector; its length varies along the segment.
glm::vec3 BezierDerivative(glm::vec3 p0, glm::vec3 c0, glm::vec3 c1, glm::vec3 p1, float u) {
  const float v = 1 - u;
  return 3 * v * v * (c0 - p0) + 6 * v * u * (c1 - c0) + 3 * u * u * (p1 - c1);
}

// A third of the chord is right for a straight leg; a leg leaving its tangent at an angle
// needs longer handles to follow a circular arc: 2 / (1 + cos) of a third, exact for
// anchors spread evenly on a circle. Capped so a hairpin does not balloon.
float ArcFactor(float cosAngle) { return std::min(2 / (1 + std::max(cosAngle, 0.0f)), 1.5f); }

glm::vec3 Apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

}  // namespace

const char* Name(EndOfPath e) {
  switch (e) {
    case EndOfPath::Loop: return "Loop";
    case EndOfPath::Reverse: return "Reverse";
    case EndOfPath::Stop: return "Stop";
  }
  return "?";
}

BezierPath::BezierPath(std::vector<glm::vec3> anchors, bool closed) { SetAnchors(std::move(anchors), closed); }

void BezierPath::SetAnchors(std::vector<glm::vec3> anchors, bool closed) {
  anchors_ = std::move(anchors);
  // handles_ runs parallel to anchors_, index for index; new anchors start out with automatic
  // tangents, whatever was set before.
  handles_.assign(anchors_.size(), std::nullopt);
  closed_ = closed;
  Invalidate();
}

void BezierPath::SetAnchor(int index, glm::vec3 local) {
  // at() throws on a bad index; a negative one turns into a huge size_t and throws as well.
  anchors_.at(static_cast<size_t>(index)) = local;
  Invalidate();
}

void BezierPath::AddAnchor(glm::vec3 local) {
  anchors_.push_back(local);
  handles_.emplace_back();
  Invalidate();
}

void BezierPath::SetClosed(bool closed) {
  closed_ = closed;
  Invalidate();
}

void BezierPath::SetHandles(int index, glm::vec3 in, glm::vec3 out) {
  handles_.at(static_cast<size_t>(index)) = Handles{in, out};
  Invalidate();
}

void BezierPath::ClearHandles(int index) {
  handles_.at(static_cast<size_t>(index)).reset();
  Invalidate();
}

float BezierPath::length() const {
  Ensure();
  return length_;
}

void BezierPath::Ensure() const {
  // A root object's pose changes only with its version: skip the matrix (most paths are
  // roots, detached from whatever placed them).
  const Transform& tr = transform();
  const bool root = tr.parent() == nullptr;
  // builtAsRoot_ matters too: the stored version vouches for the matrix only if it was taken while
  // the object was a root.
  if (!dirty_ && root && builtAsRoot_ && tr.version() == builtVersion_) return;
  const glm::mat4 m = tr.localToWorldMatrix();
  // Noted before the matrix test, so a root whose version moved but whose matrix did not takes the
  // cheap exit next time.
  builtAsRoot_ = root;
  builtVersion_ = tr.version();
  if (!dirty_ && m == builtFor_) return;
  dirty_ = false;
  builtFor_ = m;
  segments_.clear();
  table_.clear();
  length_ = 0;
  // What queries answer when there are no segments: the lone anchor, or the object's own position
  // without anchors.
  fallbackPoint_ = anchors_.empty() ? transform().position() : Apply(m, anchors_[0]);
  fallbackDirection_ = transform().forward();

  const size_t n = anchors_.size();
  // Four anchors make three segments when open and four when closed, the last leading back to
  // anchor 0.
  const size_t count = n < 2 ? 0 : (closed_ ? n : n - 1);
  if (count == 0) {
    table_.push_back({0, 0});
    return;
  }

  // Control points around each anchor, in local space.
  std::vector<glm::vec3> in(n), out(n);
  auto isEnd = [&](size_t i) { return !closed_ && (i == 0 || i == n - 1); };
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3 p = anchors_[i];
    if (handles_[i]) {
      in[i] = p + handles_[i]->in;
      out[i] = p + handles_[i]->out;
      continue;
    }
    if (isEnd(i)) continue;  // below, once their neighbours are known
    const glm::vec3 a = anchors_[(i + n - 1) % n], b = anchors_[(i + 1) % n];
    const float la = glm::distance(a, p), lb = glm::distance(p, b);
    // Coincident anchors give a zero leg direction, so the other leg alone sets the tangent and
    // nothing divides by zero.
    const glm::vec3 ua = la > kEpsilon ? (p - a) / la : glm::vec3(0.0f);
    const glm::vec3 ub = lb > kEpsilon ? (b - p) / lb : glm::vec3(0.0f);
    glm::vec3 d = ua + ub;
    // Doubling back: the bisector vanishes, so leave along the next leg (a cusp).
    if (glm::length(d) < kEpsilon) d = lb > kEpsilon ? ub : ua;
    if (glm::length(d) > kEpsilon) d = glm::normalize(d);
    // With anchors a quarter turn apart on a unit circle, la is 1.414 and the cosine 0.707; the
    // factor is 1.172 and the handle 0.552 long, the usual value for a quarter circle.
    in[i] = p - d * (la / 3 * ArcFactor(glm::dot(d, ua)));
    out[i] = p + d * (lb / 3 * ArcFactor(glm::dot(d, ub)));
  }
  // Runs after the loop because it needs the neighbour's handle. With two automatic ends neither
  // handle is known yet, hence the plain third of the chord. For anchors at 0, 3 and 6, in[1] is 2
  // and out[0] becomes 1, again a third.
  if (!closed_) {
    // An open end aims half way to its neighbour's handle: straight runs stay straight.
    if (!handles_[0]) out[0] = n == 2 && !handles_[1] ? anchors_[0] + (anchors_[1] - anchors_[0]) / 3.0f
                                                      : anchors_[0] + (in[1] - anchors_[0]) * 0.5f;
    if (!handles_[n - 1])
      in[n - 1] = n == 2 && !handles_[0] ? anchors_[1] + (anchors_[0] - anchors_[1]) / 3.0f
                                         : anchors_[n - 1] + (out[n - 2] - anchors_[n - 1]) * 0.5f;
  }

  segments_.reserve(count);
  for (size_t s = 0; s < count; ++s) {
    const size_t j = (s + 1) % n;
    // Moving the control points by the matrix moves the whole curve the same way, so lengths
    // measured below include the object's scale.
    segments_.push_back({Apply(m, anchors_[s]), Apply(m, out[s]), Apply(m, in[j]), Apply(m, anchors_[j])});
  }

  table_.push_back({0, 0});
  for (size_t s = 0; s < count; ++s) {
    const Segment& g = segments_[s];
    const float polygon = glm::distance(g.p0, g.c0) + glm::distance(g.c0, g.c1) + glm::distance(g.c1, g.p1);
    // The control polygon is never shorter than the curve, so samples lie at most about 25 cm
    // apart on average until the cap. A 10 m polygon takes 40 steps, a 2 m one is raised to 16,
    // and beyond 128 m the count stays at 512.
    const int steps = std::clamp(static_cast<int>(std::ceil(polygon / kSampleSpacing)), kMinSamples, kMaxSamples);
    glm::vec3 prev = g.p0;
    for (int k = 1; k <= steps; ++k) {
      const float u = static_cast<float>(k) / static_cast<float>(steps);
      const glm::vec3 q = Bezier(g.p0, g.c0, g.c1, g.p1, u);
      length_ += glm::distance(prev, q);
      prev = q;
      // The end of segment s is stored as s + 1, which is also the start of the next, so one row
      // serves both.
      table_.push_back({length_, static_cast<float>(s) + u});
    }
  }
}

float BezierPath::Wrap(float t, EndOfPath end) const {
  if (!std::isfinite(t)) return 0;
  switch (end) {
    case EndOfPath::Stop: return std::clamp(t, 0.0f, 1.0f);
    // Floor, not truncation, so -0.25 becomes 0.75. Exactly 1 becomes 0, the start.
    case EndOfPath::Loop: return t - std::floor(t);
    case EndOfPath::Reverse: {
      // A period of 2, there and back: 1.25 gives 0.75, and -0.25 gives r = 1.75, hence 0.25.
      const float r = t - 2 * std::floor(t / 2);
      return r <= 1 ? r : 2 - r;
    }
  }
  return 0;
}

float BezierPath::ParameterAt(float fraction) const {
  if (length_ <= 0) return 0;
  const float d = fraction * length_;
  // Finds the first row beyond d and interpolates from the one before. Between rows (2.0, 0.5) and
  // (2.25, 0.5625), a d of 2.125 gives 0.53125. At the full length no row lies beyond, and the
  // last parameter is returned.
  auto it = std::upper_bound(table_.begin(), table_.end(), d,
                             [](float v, const Sample& s) { return v < s.distance; });
  if (it == table_.begin()) return 0;
  if (it == table_.end()) return table_.back().t;
  const Sample& hi = *it;
  const Sample& lo = *(it - 1);
  const float span = hi.distance - lo.distance;
  const float f = span > 0 ? (d - lo.distance) / span : 0;
  return lo.t + (hi.t - lo.t) * f;
}

glm::vec3 BezierPath::PointAt(float t) const {
  if (segments_.empty()) return fallbackPoint_;
  // The whole part picks the segment and the rest is u: 2.25 is segment 2 at 0.25. The path's very
  // end would name a segment too many, so it is held to the last one at u = 1.
  const size_t s = std::min(static_cast<size_t>(std::max(t, 0.0f)), segments_.size() - 1);
  const Segment& g = segments_[s];
  return Bezier(g.p0, g.c0, g.c1, g.p1, std::clamp(t - static_cast<float>(s), 0.0f, 1.0f));
}

glm::vec3 BezierPath::DirectionAt(float t) const {
  if (segments_.empty()) return fallbackDirection_;
  const size_t s = std::min(static_cast<size_t>(std::max(t, 0.0f)), segments_.size() - 1);
  const Segment& g = segments_[s];
  const float u = std::clamp(t - static_cast<float>(s), 0.0f, 1.0f);
  glm::vec3 d = BezierDerivative(g.p0, g.c0, g.c1, g.p1, u);
  // A handle on its anchor leaves no tangent there: look a little along the curve instead.
  if (glm::length(d) < kEpsilon) {
    // Clipped to the segment, so at either end the difference is one-sided.
    const float a = std::max(u - 1e-3f, 0.0f), b = std::min(u + 1e-3f, 1.0f);
    d = Bezier(g.p0, g.c0, g.c1, g.p1, b) - Bezier(g.p0, g.c0, g.c1, g.p1, a);
  }
  // Next the chord, then the object's forward, so normalize never gets a zero vector.
  if (glm::length(d) < kEpsilon) d = g.p1 - g.p0;
  if (glm::length(d) < kEpsilon) return fallbackDirection_;
  return glm::normalize(d);
}

glm::vec3 BezierPath::GetPointAtTime(float t, EndOfPath end) const {
  Ensure();
  return PointAt(ParameterAt(Wrap(t, end)));
}

glm::vec3 BezierPath::GetDirectionAtTime(float t, EndOfPath end) const {
  Ensure();
  return DirectionAt(ParameterAt(Wrap(t, end)));
}

glm::quat BezierPath::GetRotationAtTime(float t, EndOfPath end) const {
  return LookRotation(GetDirectionAtTime(t, end));
}

glm::vec3 BezierPath::GetPointAtDistance(float d, EndOfPath end) const {
  Ensure();
  // Ensure comes first because length_ is read here. On a 10 m loop, 12 m becomes 1.2, wraps to
  // 0.2 and lands 2 m from the start.
  return GetPointAtTime(length_ > 0 ? d / length_ : 0, end);
}

glm::vec3 BezierPath::GetDirectionAtDistance(float d, EndOfPath end) const {
  Ensure();
  return GetDirectionAtTime(length_ > 0 ? d / length_ : 0, end);
}

glm::quat BezierPath::GetRotationAtDistance(float d, EndOfPath end) const {
  return LookRotation(GetDirectionAtDistance(d, end));
}

}  // namespace engine
