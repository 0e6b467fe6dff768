#pragma once
// A town's houses as boxes filed by the ground they stand on, so that a sight line across the
// town meets the few boxes near it after a look at a few cells of the plan, and each of those
// is tested exactly: no physics query, the same answer in a window and headless.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pursuit {

class HousePlan {
 public:
  struct Box {
    glm::vec3 center{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 half{0.5f};  // half its size along its own axes
  };

  // Files the boxes afresh; a box keeps its index.
  void Build(const std::vector<Box>& boxes);
  bool empty() const { return boxes_.empty(); }

  // Calls visit(index) once for each box that one of the segments from[s] to to[s] passes
  // through, starts or ends in.
  template <class Visit>
  void Crossing(std::span<const glm::vec3> from, std::span<const glm::vec3> to, Visit&& visit);

 private:
  struct Filed {
    glm::vec3 center;
    glm::mat3 toLocal;  // world directions into the box's axes
    glm::vec3 half;
    glm::vec2 low, high;  // its footprint's bounds
  };
  // Whether the segment from a to b passes through box i or starts or ends in it.
  bool Crosses(uint32_t i, glm::vec3 a, glm::vec3 b) const;
  // The cells under the rectangle from low to high; false when it lies off the plan.
  bool Cells(glm::vec2 low, glm::vec2 high, int& x0, int& z0, int& x1, int& z1) const;

  std::vector<Filed> boxes_;
  float cell_ = 16;
  glm::vec2 origin_{0.0f};
  int nx_ = 0, nz_ = 0;
  std::vector<uint32_t> start_;  // per cell, into items_; one more at the end
  std::vector<uint32_t> items_;
  std::vector<uint32_t> stamp_;  // the last query that met each box
  uint32_t query_ = 0;
};

template <class Visit>
void HousePlan::Crossing(std::span<const glm::vec3> from, std::span<const glm::vec3> to, Visit&& visit) {
  if (boxes_.empty() || from.empty()) return;
  if (++query_ == 0) {  // wrapped: forget every stamp
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    query_ = 1;
  }
  // The cells under all the segments at once: they start and end close together.
  glm::vec2 low(from[0].x, from[0].z), high = low;
  for (size_t s = 0; s < from.size(); ++s)
    for (glm::vec3 p : {from[s], to[s]}) {
      low = glm::min(low, glm::vec2(p.x, p.z));
      high = glm::max(high, glm::vec2(p.x, p.z));
    }
  int x0, z0, x1, z1;
  if (!Cells(low, high, x0, z0, x1, z1)) return;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const size_t c = static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
      for (uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
        const uint32_t i = items_[k];
        if (stamp_[i] == query_) continue;
        stamp_[i] = query_;
        const Filed& box = boxes_[i];
        for (size_t s = 0; s < from.size(); ++s)
          if (box.low.x <= std::max(from[s].x, to[s].x) && box.high.x >= std::min(from[s].x, to[s].x) &&
              box.low.y <= std::max(from[s].z, to[s].z) && box.high.y >= std::min(from[s].z, to[s].z) &&
              Crosses(i, from[s], to[s])) {
            visit(static_cast<int>(i));
            break;
          }
      }
    }
}

}  // namespace pursuit
