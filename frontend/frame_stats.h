#pragma once
#include <cstdint>

namespace frontend {

// What one frame cost the GPU side, for the benchmark and the screenshot's report.
struct FrameStats {
  int drawCalls = 0;
  int64_t triangles = 0;
  int meshes = 0;  // mesh renderers drawn
  void Clear() { *this = FrameStats{}; }
};

}  // namespace frontend
