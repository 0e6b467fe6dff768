#pragma once
// The street life a level file asks for: passers-by, traffic and props, laid by hand or
// scattered by a seed over the town's sidewalks and streets.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace pursuit::content::town {

// One figure walking path back and forth, or (count > 0) that many on the sidewalks.
struct WalkerPlan {
  std::vector<glm::vec2> path;
  float speed = 0;  // metres per second; 0 gives a stroll
  bool move = true;
  int count = 0;
  uint32_t seed = 0;
};

// One car looping around loop from start metres on, or (count > 0) that many cruising
// streets up one lane and down the other.
struct TrafficPlan {
  std::vector<glm::vec2> loop;
  float speed = 8;  // metres per second
  float start = 0;
  int count = 0;
  uint32_t seed = 0;
};

enum class PropKind { Trash, Crates, Fence };

// A pile or a fence at a point, or (count > 0) that many at the road sides.
struct PropPlan {
  PropKind kind = PropKind::Trash;
  glm::vec2 at{0.0f};
  float yaw = 0;  // compass degrees, for a fence
  int pieces = 4;
  int count = 0;
  uint32_t seed = 0;
};

struct StreetPlan {
  std::vector<WalkerPlan> walkers;
  std::vector<TrafficPlan> traffic;
  std::vector<PropPlan> props;
};

// Most a town takes, so that a chase frame stays cheap.
inline constexpr int kMaxWalkers = 40;
inline constexpr int kMaxTraffic = 12;
inline constexpr int kMaxProps = 60;

}  // namespace pursuit::content::town
