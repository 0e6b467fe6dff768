/*
 * Sorts boxes into square cells over the x/z plane, ready for the ray and box queries in the
 * header. The cells share one item array, items_, in which start_ marks where each cell begins;
 * boxes covering too many cells go to wide_ instead. Each Build replaces all earlier contents.
 */
#include "engine/physics/batch_grid.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

namespace engine::physics_internal {

namespace {
constexpr float kCell = 16;          // metres: a few houses
constexpr int kMostCells = 1 << 16;  // larger towns get larger cells
constexpr int kWideCells = 64;       // a child over more cells than this is met by every query
}  // namespace

void BatchGrid::Build(const btCompoundShape& compound) {
  const int n = compound.getNumChildShapes();
  std::vector<btVector3> low(static_cast<size_t>(n)), high(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    compound.getChildShape(i)->getAabb(compound.getChildTransform(i), low[static_cast<size_t>(i)], high[static_cast<size_t>(i)]);
  Build(std::move(low), std::move(high));
}

void BatchGrid::Build(std::vector<btVector3> low, std::vector<btVector3> high) {
  const size_t n = low.size();
  low_ = std::move(low);
  high_ = std::move(high);
  stamp_.assign(n, 0u);
  // Every query raises the number before comparing stamps, so the zeroed stamps count as not yet
  // visited.
  query_ = 0;
  wide_.clear();
  items_.clear();
  nx_ = nz_ = 0;
  built_ = true;
  if (n == 0) {
    start_.assign(1, 0u);
    return;
  }
  // The plan of the children that are not wide.
  cell_ = kCell;
  // An upper estimate of the cells covered, at the starting cell size: 200 by 60 m gives 13.5 *
  // 4.75 = 64.1, just enough to be wide.
  auto cells = [&](size_t i) {
    const float w = (high_[i].x() - low_[i].x()) / cell_ + 1, d = (high_[i].z() - low_[i].z()) / cell_ + 1;
    return w * d;
  };
  float x0 = BT_LARGE_FLOAT, z0 = BT_LARGE_FLOAT, x1 = -BT_LARGE_FLOAT, z1 = -BT_LARGE_FLOAT;
  std::vector<uint32_t> placed;
  for (size_t i = 0; i < low_.size(); ++i) {
    if (cells(i) > kWideCells) {
      wide_.push_back(static_cast<uint32_t>(i));
      continue;
    }
    placed.push_back(static_cast<uint32_t>(i));
    // Wide boxes are left out, so a huge one does not stretch the grid.
    x0 = std::min(x0, low_[i].x()), z0 = std::min(z0, low_[i].z());
    x1 = std::max(x1, high_[i].x()), z1 = std::max(z1, high_[i].z());
  }
  if (placed.empty()) {
    // nx_ is still 0 here, which makes queries stop after the wide boxes.
    start_.assign(1, 0u);
    return;
  }
  while (((x1 - x0) / cell_ + 1) * ((z1 - z0) / cell_ + 1) > kMostCells) cell_ *= 2;
  inverseCell_ = 1 / cell_;
  x0_ = x0, z0_ = z0;
  nx_ = static_cast<int>((x1 - x0) / cell_) + 1;
  nz_ = static_cast<int>((z1 - z0) / cell_) + 1;
  // Both ends are inclusive; the clamp keeps rounding at the rim from indexing outside the grid.
  auto range = [&](uint32_t i, int& xa, int& xb, int& za, int& zb) {
    xa = std::clamp(static_cast<int>(std::floor((low_[i].x() - x0_) / cell_)), 0, nx_ - 1);
    xb = std::clamp(static_cast<int>(std::floor((high_[i].x() - x0_) / cell_)), 0, nx_ - 1);
    za = std::clamp(static_cast<int>(std::floor((low_[i].z() - z0_) / cell_)), 0, nz_ - 1);
    zb = std::clamp(static_cast<int>(std::floor((high_[i].z() - z0_) / cell_)), 0, nz_ - 1);
  };
  // Count, then fill: one array for all cells.
  start_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(nz_) + 1, 0u);
  for (uint32_t i : placed) {
    int xa, xb, za, zb;
    range(i, xa, xb, za, zb);
    for (int z = za; z <= zb; ++z)
      for (int x = xa; x <= xb; ++x) ++start_[static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x) + 1];
  }
  // Counts were stored one slot up, so the running sum turns them into starts: cells of 2, 0 and 3
  // items give 0, 2, 2, 5, and the empty cell spans 2 to 2.
  for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  items_.resize(start_.back());
  // A separate write cursor per cell, since start_ must keep the beginnings.
  std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
  for (uint32_t i : placed) {
    int xa, xb, za, zb;
    range(i, xa, xb, za, zb);
    for (int z = za; z <= zb; ++z)
      for (int x = xa; x <= xb; ++x) items_[fill[static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x)]++] = i;
  }
}

}  // namespace engine::physics_internal
