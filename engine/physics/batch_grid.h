#pragma once
// Private to engine/physics: a flat grid over the ground plan of a static batch, so a ray or
// an overlap finds the few children near it in a walk of a few cells, where a tree over a
// town's houses would be walked down many branches (houses line both sides of a street).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <LinearMath/btVector3.h>

class btCompoundShape;

namespace engine::physics_internal {

class BatchGrid {
 public:
  // From the children's bounds, in the compound's (the world's) frame.
  void Build(const btCompoundShape& compound);
  bool built() const { return built_; }
  void Clear() { built_ = false; }

  // Children whose bounds may meet the ray from `from` along the unit `dir` up to reach,
  // cell by cell from the origin on; visit(i) is called once per child, and the walk stops
  // at cells beyond nearest() (the closest hit so far). inverse: 1 / dir per axis, and
  // BT_LARGE_FLOAT where dir is 0.
  template <class Visit, class Nearest>
  void Ray(const btVector3& from, const btVector3& dir, const btVector3& inverse, float reach, Visit&& visit,
           Nearest&& nearest);
  // Children whose bounds overlap the box.
  template <class Visit>
  void Box(const btVector3& low, const btVector3& high, Visit&& visit);

 private:
  void Build(std::vector<btVector3> low, std::vector<btVector3> high);
  bool Fresh(uint32_t i) {
    if (stamp_[i] == query_) return false;
    stamp_[i] = query_;
    return true;
  }
  void NewQuery();
  bool Overlaps(uint32_t i, const btVector3& low, const btVector3& high) const;
  bool RayMeets(uint32_t i, const btVector3& from, const btVector3& inverse, float reach) const;
  // The children listed in the cell whose bounds the ray meets before nearest().
  template <class Visit, class Nearest>
  void Cell(int x, int z, const btVector3& from, const btVector3& inverse, Visit& visit, Nearest& nearest);

  bool built_ = false;
  float cell_ = 16;
  float inverseCell_ = 1.0f / 16;
  float x0_ = 0, z0_ = 0;
  int nx_ = 0, nz_ = 0;
  std::vector<uint32_t> start_;  // per cell, into items_; one more at the end
  std::vector<uint32_t> items_;
  std::vector<uint32_t> wide_;   // too big for cells: met by every query
  std::vector<btVector3> low_, high_;  // each child's bounds
  std::vector<uint32_t> stamp_;  // the last query that visited each child
  uint32_t query_ = 0;
};

inline void BatchGrid::NewQuery() {
  if (++query_ == 0) {  // wrapped: forget every stamp
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    query_ = 1;
  }
}

inline bool BatchGrid::Overlaps(uint32_t i, const btVector3& low, const btVector3& high) const {
  const btVector3& a = low_[i];
  const btVector3& b = high_[i];
  return a.x() <= high.x() && b.x() >= low.x() && a.y() <= high.y() && b.y() >= low.y() && a.z() <= high.z() &&
         b.z() >= low.z();
}

// The slab test of the ray against the child's bounds.
inline bool BatchGrid::RayMeets(uint32_t i, const btVector3& from, const btVector3& inverse, float reach) const {
  float enter = 0, exit = reach;
  for (int k = 0; k < 3; ++k) {
    if (inverse[k] == btScalar(BT_LARGE_FLOAT)) {  // parallel to the slab: inside it or never
      if (from[k] < low_[i][k] || from[k] > high_[i][k]) return false;
      continue;
    }
    float t0 = (low_[i][k] - from[k]) * inverse[k];
    float t1 = (high_[i][k] - from[k]) * inverse[k];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) enter = t0;
    if (t1 < exit) exit = t1;
    if (enter > exit) return false;
  }
  return true;
}

template <class Visit, class Nearest>
void BatchGrid::Cell(int x, int z, const btVector3& from, const btVector3& inverse, Visit& visit, Nearest& nearest) {
  if (x < 0 || z < 0 || x >= nx_ || z >= nz_) return;
  const size_t c = static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
  for (uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
    const uint32_t i = items_[k];
    if (Fresh(i) && RayMeets(i, from, inverse, nearest())) visit(static_cast<int>(i));
  }
}

template <class Visit, class Nearest>
void BatchGrid::Ray(const btVector3& from, const btVector3& dir, const btVector3& inverse, float reach, Visit&& visit,
                    Nearest&& nearest) {
  NewQuery();
  for (uint32_t i : wide_)
    if (RayMeets(i, from, inverse, nearest())) visit(static_cast<int>(i));
  if (nx_ == 0) return;
  // Cells along the ray's ground track, in order (a 2D DDA); the track is clipped to the grid.
  // In cell units, by the inverse direction: no division per ray.
  const float px = (from.x() - x0_) * inverseCell_, pz = (from.z() - z0_) * inverseCell_;
  // A short ray (a wheel's) starts and ends over one cell. Off the grid's low side is -1.
  const float qx = px + dir.x() * inverseCell_ * reach, qz = pz + dir.z() * inverseCell_ * reach;
  auto cellOf = [](float p) { return p < 0 ? -1 : static_cast<int>(p); };
  if (const int x = cellOf(px), z = cellOf(pz); x == cellOf(qx) && z == cellOf(qz)) {
    Cell(x, z, from, inverse, visit, nearest);
    return;
  }
  const bool alongX = dir.x() != 0, alongZ = dir.z() != 0;
  const float ix = alongX ? inverse.x() * cell_ : 0, iz = alongZ ? inverse.z() * cell_ : 0;  // ray length per cell
  float t = 0, end = reach;
  // Clip to the grid's square [0, nx] × [0, nz] in cell units.
  auto clip = [&](float p, bool along, float inv, float n) {
    if (!along) return p >= 0 && p <= n;
    float a = -p * inv, b = (n - p) * inv;
    if (a > b) std::swap(a, b);
    t = std::max(t, a);
    end = std::min(end, b);
    return t <= end;
  };
  if (!clip(px, alongX, ix, static_cast<float>(nx_)) || !clip(pz, alongZ, iz, static_cast<float>(nz_))) return;
  const float dx = dir.x() * inverseCell_, dz = dir.z() * inverseCell_;
  int x = std::clamp(static_cast<int>(std::floor(px + dx * t)), 0, nx_ - 1);
  int z = std::clamp(static_cast<int>(std::floor(pz + dz * t)), 0, nz_ - 1);
  const int sx = dx > 0 ? 1 : -1, sz = dz > 0 ? 1 : -1;
  // Ray parameter at the next cell border along each axis.
  float nextX = alongX ? ((static_cast<float>(x) + (dx > 0 ? 1.0f : 0.0f)) - px) * ix : BT_LARGE_FLOAT;
  float nextZ = alongZ ? ((static_cast<float>(z) + (dz > 0 ? 1.0f : 0.0f)) - pz) * iz : BT_LARGE_FLOAT;
  const float stepX = alongX ? std::abs(ix) : BT_LARGE_FLOAT;
  const float stepZ = alongZ ? std::abs(iz) : BT_LARGE_FLOAT;
  for (int guard = nx_ + nz_ + 2; guard > 0; --guard) {
    Cell(x, z, from, inverse, visit, nearest);
    const float leave = std::min(nextX, nextZ);
    if (leave >= end || leave > nearest()) return;
    if (nextX < nextZ) {
      x += sx;
      nextX += stepX;
    } else {
      z += sz;
      nextZ += stepZ;
    }
    if (x < 0 || z < 0 || x >= nx_ || z >= nz_) return;
  }
}

template <class Visit>
void BatchGrid::Box(const btVector3& low, const btVector3& high, Visit&& visit) {
  NewQuery();
  for (uint32_t i : wide_)
    if (Overlaps(i, low, high)) visit(static_cast<int>(i));
  if (nx_ == 0) return;
  const int xa = std::max(0, static_cast<int>(std::floor((low.x() - x0_) / cell_)));
  const int xb = std::min(nx_ - 1, static_cast<int>(std::floor((high.x() - x0_) / cell_)));
  const int za = std::max(0, static_cast<int>(std::floor((low.z() - z0_) / cell_)));
  const int zb = std::min(nz_ - 1, static_cast<int>(std::floor((high.z() - z0_) / cell_)));
  for (int z = za; z <= zb; ++z)
    for (int x = xa; x <= xb; ++x) {
      const size_t c = static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
      for (uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
        const uint32_t i = items_[k];
        if (Fresh(i) && Overlaps(i, low, high)) visit(static_cast<int>(i));
      }
    }
}

}  // namespace engine::physics_internal
