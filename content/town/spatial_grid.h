#pragma once
// Indices of flat shapes by the grid cells their bounds cover, so that overlap and
// on-road tests look at the few shapes nearby instead of the whole town.
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "content/town/geometry.h"

namespace pursuit::content::town {

class SpatialGrid {
 public:
  explicit SpatialGrid(float cell = 32) : cell_(cell) {}

  void Insert(const Bounds& b, int index) {
    ForCells(b, [&](int64_t key) { cells_[key].push_back(index); });
  }
  // Each index whose bounds share a cell with b, once; visit returns true to stop.
  template <class F>
  bool Visit(const Bounds& b, F&& visit) const {
    ++stamp_;
    bool stopped = false;
    ForCells(b, [&](int64_t key) {
      if (stopped) return;
      auto it = cells_.find(key);
      if (it == cells_.end()) return;
      for (int i : it->second) {
        if (static_cast<size_t>(i) >= seen_.size()) seen_.resize(static_cast<size_t>(i) + 1, 0);
        if (seen_[static_cast<size_t>(i)] == stamp_) continue;
        seen_[static_cast<size_t>(i)] = stamp_;
        if (visit(i)) {
          stopped = true;
          return;
        }
      }
    });
    return stopped;
  }

 private:
  template <class F>
  void ForCells(const Bounds& b, F&& f) const {
    if (b.empty) return;
    const int64_t x0 = Cell(b.min.x), x1 = Cell(b.max.x), z0 = Cell(b.min.y), z1 = Cell(b.max.y);
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t z = z0; z <= z1; ++z) f((x << 32) ^ (z & 0xffffffff));
  }
  int64_t Cell(float v) const { return static_cast<int64_t>(std::floor(v / cell_)); }

  float cell_;
  std::unordered_map<int64_t, std::vector<int>> cells_;
  mutable std::vector<uint32_t> seen_;
  mutable uint32_t stamp_ = 0;
};

}  // namespace pursuit::content::town
