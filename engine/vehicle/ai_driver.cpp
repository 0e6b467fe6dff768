#include "engine/vehicle/ai_driver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"

namespace engine {
namespace {

constexpr float kHalfPi = 1.5707963f;
constexpr float kRadToDeg = 57.29578f;

glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }
float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(Flat(b - a)); }

// The angle the course turns by at b, in radians; 0 when a leg is too short to tell.
float TurnAngle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec2 in = Flat(b - a), out = Flat(c - b);
  const float li = glm::length(in), lo = glm::length(out);
  if (li < 1e-3f || lo < 1e-3f) return 0;
  return std::acos(std::clamp(glm::dot(in, out) / (li * lo), -1.0f, 1.0f));
}

}  // namespace

std::string_view AIDriver::Name(Mode m) {
  switch (m) {
    case Mode::None: return "None";
    case Mode::Route: return "Route";
    case Mode::Chase: return "Chase";
  }
  return "?";
}

std::string_view AIDriver::Name(State s) {
  switch (s) {
    case State::Idle: return "Idle";
    case State::Driving: return "Driving";
    case State::Recovering: return "Recovering";
    case State::Finished: return "Finished";
  }
  return "?";
}

void AIDriver::Awake() {
  car_ = Ref<CarController>(GetComponent<CarController>());
  agent_ = Ref<NavAgent>(GetComponent<NavAgent>());
}

void AIDriver::FollowRoute(std::vector<glm::vec3> waypoints, bool loop, int first) {
  route_ = std::move(waypoints);
  loop_ = loop;
  laps_ = 0;
  target_.Reset();
  if (route_.empty()) {
    Stop();
    return;
  }
  waypoint_ = std::clamp(first, 0, static_cast<int>(route_.size()) - 1);
  mode_ = Mode::Route;
  SwitchState(State::Driving, "route");
}

void AIDriver::Chase(SceneObject& target) {
  target_ = Ref<SceneObject>(target);
  route_.clear();
  mode_ = Mode::Chase;
  SwitchState(State::Driving, "chase " + target.name);
}

void AIDriver::Stop() {
  mode_ = Mode::None;
  target_.Reset();
  if (agent_) agent_->ResetPath();
  SwitchState(State::Idle, "stopped");
  Release();
}

void AIDriver::SwitchState(State next, std::string_view reason) {
  if (next == state_) return;
  if (log::DebugEnabled())
    log::Debug("AIDriver " + object().name + ": " + std::string(Name(state_)) + " -> " + std::string(Name(next)) +
              " (" + std::string(reason) + ")");
  state_ = next;
  stuckFor_ = 0;
  if (next == State::Recovering) recoverFor_ = recoverTime;
}

void AIDriver::OnDisable() { Release(); }

void AIDriver::Release() {
  if (car_) car_->Drive(car_->controls.steer, 0, 0);
}

void AIDriver::FixedUpdate() {
  if (!car_) return;
  if (!agent_) {
    // Without its agent the driver has no way to go: let go rather than drive on blind.
    if (state_ != State::Idle) {
      SwitchState(State::Idle, "no agent");
      mode_ = Mode::None;
      target_.Reset();
      Release();
    }
    return;
  }
  if (state_ == State::Idle) return;
  if (state_ == State::Finished) {
    car_->Drive(0, 0, 1);
    return;
  }
  if (!UpdateDestination()) return;
  BuildCourse();
  ChooseAim();
  ChooseSteering();
  ChooseSpeed();
  CheckStuck();
  WriteControls();
}

// Advances along the route or follows the target; false when there is nothing to drive to.
bool AIDriver::UpdateDestination() {
  const glm::vec3 pos = transform().position();
  if (mode_ == Mode::Chase) {
    if (target_ == nullptr) {
      Stop();
      return false;
    }
    agent_->SetDestination(target_->transform().position());
    return true;
  }
  if (FlatDistance(pos, route_[static_cast<size_t>(waypoint_)]) < waypointRadius) {
    if (waypoint_ + 1 < static_cast<int>(route_.size())) {
      ++waypoint_;
    } else if (loop_) {
      waypoint_ = 0;
      ++laps_;
    } else {
      SwitchState(State::Finished, "end of route");
      agent_->ResetPath();
      car_->Drive(0, 0, 1);
      return false;
    }
  }
  agent_->SetDestination(route_[static_cast<size_t>(waypoint_)]);
  return true;
}

// How far ahead the course matters: the aim point, and the braking distance from the top
// speed with room for the corner after it.
float AIDriver::CourseHorizon() const {
  const float braking = targetSpeed * targetSpeed / (2 * brakingDeceleration) + 20;
  const float aim = lookAhead + lookAheadPerSpeed * std::max(std::abs(car_->speed()), targetSpeed);
  return std::max(braking, aim) + 2 * cornerOffset + 1;
}

void AIDriver::BuildCourse() {
  const std::vector<glm::vec3>& path = agent_->path();
  const glm::vec3 pos = transform().position();
  course_.clear();
  course_.push_back(pos);
  smoothedNext_.clear();
  // Only the path's own corners hug the road's edge; its end and the route points do not.
  // Corners beyond the horizon are left out: the next steps come to them.
  const float horizon = CourseHorizon();
  float ahead = 0;
  bool cut = false;
  glm::vec3 prev = agent_->legStart();
  for (size_t i = 1; i < path.size(); ++i) {
    if (ahead > horizon) {
      cut = true;
      break;
    }
    ahead += FlatDistance(course_.back(), path[i]);
    const bool end = i + 1 == path.size();
    course_.push_back(end ? path[i] : SmoothedCorner(prev, path[i], path[i + 1]));
    prev = path[i];
  }
  std::swap(smoothed_, smoothedNext_);
  // Where the path leads after its end tells how sharp the turn at the waypoint is.
  courseEndsRoute_ = false;
  if (mode_ == Mode::Route && !cut) {
    const int next = waypoint_ + 1;
    if (next < static_cast<int>(route_.size())) course_.push_back(route_[static_cast<size_t>(next)]);
    else if (loop_) course_.push_back(route_.front());
    else courseEndsRoute_ = true;
  }
}

// The corner as smoothed on an earlier step when its legs are unchanged; kept for the next.
glm::vec3 AIDriver::SmoothedCorner(glm::vec3 prev, glm::vec3 corner, glm::vec3 next) {
  glm::vec3 smoothed;
  auto known = std::find_if(smoothed_.begin(), smoothed_.end(), [&](const Smoothed& s) {
    return s.corner == corner && s.next == next && s.prev == prev;
  });
  smoothed = known != smoothed_.end() ? known->smoothed : SmoothCorner(prev, corner, next);
  smoothedNext_.push_back({prev, corner, next, smoothed});
  return smoothed;
}

glm::vec3 AIDriver::SmoothCorner(glm::vec3 prev, glm::vec3 corner, glm::vec3 next) {
  const float angle = TurnAngle(prev, corner, next);
  if (angle < 0.15f || cornerOffset <= 0) return corner;
  const glm::vec2 in = glm::normalize(Flat(corner - prev)), out = glm::normalize(Flat(next - corner));
  const glm::vec2 outward2 = in - out;
  if (glm::length(outward2) < 1e-3f) return corner;
  const glm::vec3 outward(glm::normalize(outward2).x, 0, glm::normalize(outward2).y);
  float amount = cornerOffset * std::min(1.0f, angle / kHalfPi);
  // Keep a car's half width of road beyond the moved corner.
  for (int attempt = 0; attempt < 2; ++attempt, amount *= 0.5f) {
    const glm::vec3 probe = corner + outward * (amount + 1.0f) + glm::vec3(0, 2, 0);
    ++courseRays_;
    if (Physics::Raycast(probe, glm::vec3(0, -1, 0), 4, car_->groundLayers)) return corner + outward * amount;
  }
  return corner;
}

void AIDriver::ChooseAim() {
  const glm::vec3 pos = transform().position();
  if (mode_ == Mode::Chase && target_ != nullptr &&
      FlatDistance(pos, target_->transform().position()) < ramDistance) {
    aim_ = target_->transform().position();
    return;
  }
  float left = lookAhead + lookAheadPerSpeed * std::abs(car_->speed());
  aim_ = course_.back();
  for (size_t i = 1; i < course_.size(); ++i) {
    const float leg = FlatDistance(course_[i - 1], course_[i]);
    if (leg >= left) {
      aim_ = course_[i - 1] + (course_[i] - course_[i - 1]) * (left / leg);
      return;
    }
    left -= leg;
  }
}

void AIDriver::ChooseSpeed() {
  const float a = brakingDeceleration;
  const float horizon = targetSpeed * targetSpeed / (2 * a) + 20;
  float wanted = targetSpeed;
  float s = 0;
  for (size_t i = 1; i < course_.size() && s < horizon; ++i) {
    s += FlatDistance(course_[i - 1], course_[i]);
    if (i + 1 < course_.size()) {
      const float t = TurnAngle(course_[i - 1], course_[i], course_[i + 1]) / kHalfPi;
      const float corner = t <= 1 ? targetSpeed + (cornerSpeed - targetSpeed) * t
                                  : cornerSpeed * std::max(0.5f, 1 - 0.5f * (t - 1));
      // The car starts turning about a look-ahead before the corner.
      const float before = std::max(0.0f, s - lookAhead);
      wanted = std::min(wanted, std::sqrt(corner * corner + 2 * a * before));
    } else if (courseEndsRoute_) {
      wanted = std::min(wanted, std::sqrt(2 * a * std::max(0.0f, s - waypointRadius * 0.5f)));
    }
  }
  if (mode_ == Mode::Chase && keepBack > 0 && target_ != nullptr) wanted = std::min(wanted, HoldBackLimit(*target_, keepBack));
  if (mode_ == Mode::Chase && followGap > 0 && leader != nullptr) wanted = std::min(wanted, HoldBackLimit(*leader, followGap));
  // The arc the car is on now: no faster than the tyres can hold it.
  if (curvature_ > 1e-4f) wanted = std::min(wanted, std::sqrt(maxLateralAcceleration / curvature_));
  wantedSpeed_ = std::max(wanted, 0.0f);
}

float AIDriver::HoldBackLimit(const SceneObject& ahead, float distance) const {
  const Rigidbody* body = ahead.GetComponent<Rigidbody>();
  const float theirs = body ? glm::length(body->velocity()) : 0;
  const float gap = FlatDistance(transform().position(), ahead.transform().position()) - distance;
  // Too far, close in no faster than it can brake to their speed at the distance; too near,
  // drop back.
  const float limit = gap >= 0 ? std::sqrt(theirs * theirs + 2 * brakingDeceleration * gap) : theirs + keepBackGain * gap;
  return std::max(0.0f, limit);
}

void AIDriver::CheckStuck() {
  // A car that has lost control is not stuck, it is skidding.
  if (!car_->controls.controlEnabled) {
    stuckFor_ = 0;
    return;
  }
  const float dt = Time::fixedDeltaTime;
  if (state_ == State::Recovering) {
    recoverFor_ -= dt;
    if (recoverFor_ <= 0) SwitchState(State::Driving, "backed off");
    return;
  }
  if (std::abs(car_->speed()) < stuckSpeed && wantedSpeed_ > 2 * stuckSpeed) stuckFor_ += dt;
  else stuckFor_ = 0;
  if (stuckFor_ > stuckTime) SwitchState(State::Recovering, "stuck");
}

void AIDriver::ChooseSteering() {
  const glm::vec3 to = glm::inverse(transform().rotation()) * (aim_ - transform().position());
  const float d2 = to.x * to.x + to.z * to.z;
  curvature_ = 0;
  if (to.z < 0.5f) {
    steer_ = to.x < 0 ? -1.0f : 1.0f;  // behind: full lock towards it
    curvature_ = 1 / std::max(car_->wheelbase(), 1.0f);
    return;
  }
  if (d2 < 1e-4f) {
    steer_ = 0;
    return;
  }
  // Pure pursuit: the arc through the aim point, turned into a wheel angle.
  curvature_ = 2 * std::abs(to.x) / d2;
  const float angle = std::atan(car_->wheelbase() * 2 * to.x / d2) * kRadToDeg;
  const float limit = std::max(car_->currentMaxSteerAngle(), 1.0f);
  steer_ = std::clamp(angle / limit, -1.0f, 1.0f);
}

void AIDriver::WriteControls() {
  const float error = wantedSpeed_ - car_->speed();
  float steer = steer_, throttle = 0, brake = 0;
  if (error > -0.5f) throttle = std::clamp((error + 0.5f) / 2.5f, 0.0f, 1.0f);
  else brake = std::clamp((-error - 0.5f) / 2, 0.0f, 1.0f);
  // Asked to stand (held back by what it follows), the dead band's bit of throttle would creep
  // it into what it holds back from: it stands on the brake.
  if (wantedSpeed_ < 0.1f) throttle = 0, brake = 1;

  if (state_ == State::Recovering) {
    steer = -steer;
    throttle = -0.7f;
    brake = 0;
  }
  car_->Drive(steer, throttle, brake);
}

}  // namespace engine
