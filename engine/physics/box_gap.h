#pragma once
// Private to engine/physics: whether two boxes stand within a gap of each other, by the
// separating axes of two boxes: a is grown by gap and tested for overlap with b. Its corners
// count a little generously (a box grown is square where the gap round a corner is round).
#include <LinearMath/btTransform.h>

#include <cmath>

namespace engine::physics_internal {

// ha, hb: half extents, margins included (the boxes' real sizes).
inline bool BoxesWithin(const btTransform& ta, btVector3 ha, const btTransform& tb, const btVector3& hb, btScalar gap) {
  ha += btVector3(gap, gap, gap);
  const btMatrix3x3 r = ta.getBasis().transposeTimes(tb.getBasis());  // b's axes in a's frame
  const btVector3 t = ta.getBasis().transpose() * (tb.getOrigin() - ta.getOrigin());
  btMatrix3x3 a;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = std::abs(r[i][j]) + btScalar(1e-6);  // parallel edges
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) > ha[i] + hb[0] * a[i][0] + hb[1] * a[i][1] + hb[2] * a[i][2]) return false;
  for (int j = 0; j < 3; ++j)
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ha[0] * a[0][j] + ha[1] * a[1][j] + ha[2] * a[2][j] + hb[j])
      return false;
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar along = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      const btScalar reach = ha[i1] * a[i2][j] + ha[i2] * a[i1][j] + hb[j1] * a[i][j2] + hb[j2] * a[i][j1];
      if (along > reach) return false;
    }
  }
  return true;
}

}  // namespace engine::physics_internal
