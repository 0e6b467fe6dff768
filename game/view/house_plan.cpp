/*
 * Builds a grid over the ground that lists, for each cell, the boxes whose footprint bounds reach
 * it, and tests a segment against a single box. Build works out the footprints, picks a cell size
 * and packs the lists into items_, with start_ telling where each cell's list begins. Cells turns
 * a ground rectangle into a clamped range of cells, both for filing and for queries. Crosses gives
 * the exact answer for a box the grid offers.
 */
#include "game/view/house_plan.h"

#include <cmath>
#include <limits>

namespace pursuit {
namespace {
constexpr float kCell = 16;          // metres: a few houses
constexpr int kMostCells = 1 << 16;  // larger towns get larger cells
}  // namespace

void HousePlan::Build(const std::vector<Box>& boxes) {
  boxes_.clear();
  items_.clear();
  start_.assign(1, 0u);
  stamp_.assign(boxes.size(), 0u);
  query_ = 0;
  nx_ = nz_ = 0;
  if (boxes.empty()) return;
  // Each box's footprint: the corners of its box seen from above.
  std::vector<glm::vec2> lows, highs;
  glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  for (const Box& b : boxes) {
    const glm::mat3 axes = glm::mat3_cast(b.rotation);
    // Half extents along the world axes: a half of (2, 1, 5) turned 90 degrees about y reaches 5
    // in x and 2 in z.
    const glm::vec3 reach = glm::abs(axes[0]) * b.half.x + glm::abs(axes[1]) * b.half.y + glm::abs(axes[2]) * b.half.z;
    lows.push_back({b.center.x - reach.x, b.center.z - reach.z});
    highs.push_back({b.center.x + reach.x, b.center.z + reach.z});
    boxes_.push_back({b.center, glm::transpose(axes), b.half, lows.back(), highs.back()});
    low = glm::min(low, lows.back());
    high = glm::max(high, highs.back());
  }
  // A town 8000 m square would need 501 x 501 cells of 16 m, over the limit; at 32 m it needs 251
  // x 251 = 63001.
  cell_ = kCell;
  while (((high.x - low.x) / cell_ + 1) * ((high.y - low.y) / cell_ + 1) > kMostCells) cell_ *= 2;
  origin_ = low;
  nx_ = static_cast<int>((high.x - low.x) / cell_) + 1;
  nz_ = static_cast<int>((high.y - low.y) / cell_) + 1;
  // Count, then fill: one array for all cells.
  start_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(nz_) + 1, 0u);
  auto eachCell = [&](size_t i, auto&& f) {
    int x0, z0, x1, z1;
    Cells(lows[i], highs[i], x0, z0, x1, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) f(static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x));
  };
  for (size_t i = 0; i < boxes_.size(); ++i) eachCell(i, [&](size_t c) { ++start_[c + 1]; });
  // Running sums turn counts into starts: counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2,
  // 2, 5, so an empty cell starts where it ends.
  for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  items_.resize(start_.back());
  std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
  for (size_t i = 0; i < boxes_.size(); ++i) eachCell(i, [&](size_t c) { items_[fill[c]++] = static_cast<uint32_t>(i); });
}

bool HousePlan::Cells(glm::vec2 low, glm::vec2 high, int& x0, int& z0, int& x1, int& z1) const {
  if (nx_ == 0) return false;
  const glm::vec2 a = (low - origin_) / cell_, b = (high - origin_) / cell_;
  if (b.x < 0 || b.y < 0 || a.x >= static_cast<float>(nx_) || a.y >= static_cast<float>(nz_)) return false;
  x0 = std::max(0, static_cast<int>(std::floor(a.x)));
  z0 = std::max(0, static_cast<int>(std::floor(a.y)));
  x1 = std::min(nx_ - 1, static_cast<int>(std::floor(b.x)));
  z1 = std::min(nz_ - 1, static_cast<int>(std::floor(b.y)));
  return true;
}

bool HousePlan::Crosses(uint32_t i, glm::vec3 a, glm::vec3 b) const {
  // The slab test in the box's own axes, over the segment's length from 0 to 1.
  const Filed& box = boxes_[i];
  const glm::vec3 from = box.toLocal * (a - box.center), along = box.toLocal * (b - a);
  float enter = 0, leave = 1;
  for (int k = 0; k < 3; ++k) {
    // Almost parallel to this pair of faces: the division would blow up, and the start alone tells
    // whether the segment lies between them.
    if (std::abs(along[k]) < 1e-9f) {
      if (std::abs(from[k]) > box.half[k]) return false;
      continue;
    }
    // With half 2, from -6 and along 8, the segment is between the faces from 0.5 to 1.
    float t0 = (-box.half[k] - from[k]) / along[k], t1 = (box.half[k] - from[k]) / along[k];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace pursuit
