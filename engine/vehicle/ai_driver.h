#pragma once
// Drives a car through its CarController's controls, along the corners of a NavAgent on the
// same object: either from waypoint to waypoint of a route, or after a moving target.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class CarController;
class NavAgent;

class AIDriver : public Component {
 public:
  enum class Mode { None, Route, Chase };
  // Idle: no task. Driving: on the way. Recovering: stuck, backing off. Finished: the end
  // of a route that does not loop; held on the brake.
  enum class State { Idle, Driving, Recovering, Finished };
  static std::string_view Name(Mode m);
  static std::string_view Name(State s);

  float targetSpeed = 15;         // m/s on straight road
  float cornerSpeed = 6;          // m/s through a right-angle turn
  float brakingDeceleration = 5;  // m/s² the driver plans its slowing with
  float maxLateralAcceleration = 6;  // m/s² the driver allows in a turn
  float waypointRadius = 7;       // metres across the ground: a route waypoint this near is reached
  float lookAhead = 3;            // metres ahead on the course that the car aims at...
  float lookAheadPerSpeed = 0.35f;  // ...plus this many seconds of travel
  // Sharp corners of the path hug the inside edge of the road; they are moved this far
  // towards the outside of the turn, as far as the road allows.
  float cornerOffset = 2.5f;
  float ramDistance = 12;         // chase: nearer than this, aim straight at the target
  // Chase: metres across the ground to hold behind the target (0: drive into it), closing in
  // with the braking it plans with; each metre too near asks keepBackGain m/s less than the
  // target's speed.
  float keepBack = 0;
  float keepBackGain = 1;
  // Chase: a car ahead on the same road to hold followGap metres behind in the same way (a
  // queue behind the target, not a pile pushing into it); none or a gap of 0: no such car.
  Ref<SceneObject> leader;
  float followGap = 0;
  float stuckSpeed = 1;           // m/s: slower than this while pressing on...
  float stuckTime = 1.5f;         // ...for this many seconds is stuck
  float recoverTime = 1.2f;       // seconds of reversing to get free

  // Drives from waypoint first to the end, or round and round when loop is set.
  void FollowRoute(std::vector<glm::vec3> waypoints, bool loop, int first = 0);
  // Follows target wherever it goes; re-planned as it moves.
  void Chase(SceneObject& target);
  void Stop();  // no task; releases the controls

  Mode mode() const { return mode_; }
  State state() const { return state_; }
  int waypoint() const { return waypoint_; }  // the route waypoint driven to
  int laps() const { return laps_; }          // times a looping route came round to its start
  glm::vec3 aimPoint() const { return aim_; }
  float wantedSpeed() const { return wantedSpeed_; }
  // Rays cast so far to fit the course's corners to the road: each corner once while the
  // path keeps it, and only corners within a braking distance ahead.
  int64_t courseRays() const { return courseRays_; }

  void Awake() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void SwitchState(State next, std::string_view reason);
  bool UpdateDestination();
  void BuildCourse();
  glm::vec3 SmoothedCorner(glm::vec3 prev, glm::vec3 corner, glm::vec3 next);
  glm::vec3 SmoothCorner(glm::vec3 prev, glm::vec3 corner, glm::vec3 next);
  float CourseHorizon() const;
  void ChooseAim();
  void ChooseSteering();
  void ChooseSpeed();
  // The speed that closes in on `ahead` no nearer than `distance` across the ground.
  float HoldBackLimit(const SceneObject& ahead, float distance) const;
  void CheckStuck();
  void WriteControls();
  void Release();

  Ref<CarController> car_;
  Ref<NavAgent> agent_;
  Mode mode_ = Mode::None;
  State state_ = State::Idle;
  std::vector<glm::vec3> route_;
  bool loop_ = true;
  int waypoint_ = 0;
  int laps_ = 0;
  Ref<SceneObject> target_;
  // The line the car follows: its position, the smoothed corners ahead, and for a route
  // the waypoint after the current one.
  std::vector<glm::vec3> course_;
  bool courseEndsRoute_ = false;  // the last point is where the car must stop
  // Corners smoothed on earlier steps, by the path's legs around them: a re-plan keeps most
  // corners, so only the new ones cost rays.
  struct Smoothed {
    glm::vec3 prev, corner, next, smoothed;
  };
  std::vector<Smoothed> smoothed_, smoothedNext_;
  glm::vec3 aim_{0.0f};
  float wantedSpeed_ = 0;
  float steer_ = 0;      // this step's steering
  float curvature_ = 0;  // 1/m of the arc the steering asks for
  float stuckFor_ = 0;
  float recoverFor_ = 0;
  int64_t courseRays_ = 0;
};

}  // namespace engine
