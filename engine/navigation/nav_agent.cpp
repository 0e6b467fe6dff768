#include "engine/navigation/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"

namespace engine {

namespace {

// The first corner is the start snapped onto the mesh; it is kept as a corner only when
// the agent stands this far off the mesh, so that the path leads back onto the road.
constexpr float kOnMesh = 0.5f;

glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }

float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(Flat(a) - Flat(b)); }

float FlatDistanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec2 ab = Flat(b) - Flat(a), ap = Flat(p) - Flat(a);
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 1e-12f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(ap - ab * t);
}

// The agent has gone past corner c on the leg from a: beyond the line through c square to
// the leg. A leg of no length is passed at once.
bool Passed(glm::vec3 a, glm::vec3 c, glm::vec3 p) {
  const glm::vec2 leg = Flat(c) - Flat(a);
  if (glm::dot(leg, leg) < 1e-8f) return true;
  return glm::dot(Flat(p) - Flat(c), leg) >= 0;
}

}  // namespace

bool NavAgent::SetDestination(glm::vec3 point) {
  destination_ = point;
  hasDestination_ = true;
  // Compared with the point the path was planned for, not its last corner: a partial path
  // ends short of the destination and would otherwise re-plan on every call.
  const bool near = glm::distance(point, plannedFor_) <= replanDistance;
  NavMeshSurface* s = Surface();
  const bool planStillGood = planned_ && plannedOn_.Get() == s && s && s->version() == meshVersion_;
  if (near && planStillGood) return true;
  if (near && retry_ && !planned_ && Time::time < nextRetry_) return false;
  Plan(false);
  return planned_;
}

void NavAgent::ResetPath() {
  hasDestination_ = planned_ = arrived_ = partial_ = retry_ = false;
  corners_.clear();
  next_ = 0;
  RebuildPath(transform().position());
}

const std::vector<glm::vec3>& NavAgent::path() {
  Refresh();
  return path_;
}

glm::vec3 NavAgent::steeringTarget() {
  Refresh();
  return path_.size() > 1 ? path_[1] : path_.front();
}

bool NavAgent::hasPath() {
  Refresh();
  return planned_ && !arrived_ && next_ < corners_.size();
}

bool NavAgent::isPathPartial() {
  Refresh();
  return planned_ && partial_;
}

bool NavAgent::arrived() {
  Refresh();
  return arrived_;
}

float NavAgent::remainingDistance() {
  Refresh();
  float d = 0;
  for (size_t i = 1; i < path_.size(); ++i) d += glm::distance(path_[i - 1], path_[i]);
  return d;
}

void NavAgent::Refresh() {
  const glm::vec3 pos = transform().position();
  NavMeshSurface* s = Surface();
  const bool meshChanged = planned_ && (plannedOn_.Get() != s || !s || s->version() != meshVersion_);
  if (pos == refreshedAt_ && Time::frameCount == refreshedFrame_ && !meshChanged && !path_.empty()) return;
  refreshedAt_ = pos;
  refreshedFrame_ = Time::frameCount;

  if (hasDestination_) {
    const bool due = !retry_ || Time::time >= nextRetry_;
    if (meshChanged) {
      Plan(false);
    } else if (planned_ && !arrived_) {
      DropPassedCorners(pos);
      if (!arrived_ && due && DistanceToPath(pos) > offPathDistance) Plan(true);
    } else if (!planned_ && retry_ && due) {
      Plan(false);
    }
  }
  RebuildPath(pos);
}

NavMeshSurface* NavAgent::Surface() {
  if (surface) return surface.Get();
  if (!current_) current_ = NavMeshSurface::Current();
  return current_.Get();
}

void NavAgent::Plan(bool keepOnFailure) {
  ++planCount_;
  plannedFor_ = destination_;
  const glm::vec3 pos = transform().position();
  NavMeshSurface* s = Surface();
  if (!s || !s->mesh() || !s->mesh()->FindPath(pos, destination_, scratch_)) {
    retry_ = true;
    nextRetry_ = Time::time + retryInterval;
    if (!keepOnFailure || !planned_) {
      planned_ = arrived_ = partial_ = false;
      corners_.clear();
      next_ = 0;
    }
    RebuildPath(pos);
    return;
  }
  retry_ = false;
  const auto& c = scratch_.corners;
  const size_t first = FlatDistance(c.front(), pos) > kOnMesh ? 0 : 1;
  corners_.assign(c.begin() + static_cast<std::ptrdiff_t>(std::min(first, c.size())), c.end());
  next_ = 0;
  lastCorner_ = pos;
  partial_ = scratch_.partial;
  planned_ = true;
  arrived_ = false;
  plannedOn_ = s;
  meshVersion_ = s->version();
  DropPassedCorners(pos);
  RebuildPath(pos);
}

void NavAgent::DropPassedCorners(glm::vec3 pos) {
  while (next_ < corners_.size()) {
    const glm::vec3 c = corners_[next_];
    const bool last = next_ + 1 == corners_.size();
    const float radius = last ? stoppingDistance : cornerRadius;
    if (FlatDistance(pos, c) > radius && !Passed(lastCorner_, c, pos)) break;
    lastCorner_ = c;
    ++next_;
  }
  if (next_ >= corners_.size()) arrived_ = true;
}

float NavAgent::DistanceToPath(glm::vec3 pos) const {
  float best = std::numeric_limits<float>::infinity();
  glm::vec3 a = lastCorner_;
  for (size_t i = next_; i < corners_.size(); ++i) {
    best = std::min(best, FlatDistanceToSegment(pos, a, corners_[i]));
    a = corners_[i];
  }
  return best;
}

void NavAgent::RebuildPath(glm::vec3 pos) {
  path_.clear();
  path_.push_back(pos);
  if (planned_ && !arrived_)
    path_.insert(path_.end(), corners_.begin() + static_cast<std::ptrdiff_t>(next_), corners_.end());
}

}  // namespace engine
