#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace engine {

// Plans a path over the navigation mesh from its object to a destination and keeps the
// corners still ahead. It never moves its object: a driver reads the corners and steers.
// Planning is synchronous. Distances between the agent and its corners are measured across
// the ground plane (x and z), since a car's origin sits above the corners.
class NavAgent : public Component {
 public:
  // Metres.
  float replanDistance = 2;      // a new destination this far from the planned one re-plans
  float offPathDistance = 4;     // this far from the remaining path re-plans (half a road)
  float cornerRadius = 3;        // a corner this near counts as passed
  float stoppingDistance = 1.5f;  // the last corner this near: arrived
  float retryInterval = 0.5f;    // scaled seconds between attempts while planning fails
  Ref<NavMeshSurface> surface;   // the mesh to plan on; NavMeshSurface::Current() if unset

  // Plans at once, unless a path planned for a point within replanDistance exists. False
  // when no path could be found (planning is retried every retryInterval).
  bool SetDestination(glm::vec3 point);
  void ResetPath();  // forgets the destination and the path

  glm::vec3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  bool pathPending() const { return false; }

  // The current path: the agent's position, then the corners still ahead, the last one the
  // end of the path. Only the position while there is no path or after arrival. The list
  // stays valid until the next call on the agent.
  const std::vector<glm::vec3>& path();
  glm::vec3 steeringTarget();  // the next corner; the agent's position without one
  bool hasPath();
  bool isPathPartial();
  bool arrived();  // the end of a path was reached
  float remainingDistance();  // along path(); 0 without a path
  // Where the leg to path()[1] starts, as of the last reader above: the last corner passed,
  // or where the path was planned from. Unlike the agent's position it holds still along a
  // leg, so a corner's two legs stay the same from step to step.
  glm::vec3 legStart() const { return lastCorner_; }

  // Drops passed corners and re-plans when needed: the mesh was rebuilt, the agent left its
  // path, or an earlier attempt failed. Update runs it, and so does every reader above when
  // the agent has moved since, so a driver reading in FixedUpdate sees fresh corners.
  void Refresh();
  void Update() override { Refresh(); }

  int planCount() const { return planCount_; }  // paths planned so far, successful or not

 private:
  NavMeshSurface* Surface();
  void Plan(bool keepOnFailure);
  void DropPassedCorners(glm::vec3 pos);
  float DistanceToPath(glm::vec3 pos) const;
  void RebuildPath(glm::vec3 pos);

  glm::vec3 destination_{0.0f};
  glm::vec3 plannedFor_{0.0f};
  bool hasDestination_ = false;
  bool planned_ = false;  // corners_ hold a plan (maybe stale, after a failed re-plan)
  bool arrived_ = false;
  bool partial_ = false;
  bool retry_ = false;     // the last attempt failed
  double nextRetry_ = 0;   // Time::time of the next attempt
  std::vector<glm::vec3> corners_;  // the plan's corners ahead of the agent, from next_
  size_t next_ = 0;
  glm::vec3 lastCorner_{0.0f};  // where the current leg starts: the last passed corner
  uint64_t meshVersion_ = 0;
  Ref<NavMeshSurface> plannedOn_;
  Ref<NavMeshSurface> current_;  // the resolved Current(), while surface is unset
  std::vector<glm::vec3> path_;
  glm::vec3 refreshedAt_{0.0f};
  int64_t refreshedFrame_ = -1;
  int planCount_ = 0;
  NavPath scratch_;
};

}  // namespace engine
