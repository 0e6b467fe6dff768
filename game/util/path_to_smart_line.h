#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/paths/bezier_path.h"
#include "game/util/smart_line.h"

namespace pursuit {

// A curve of the path package behind the line interface; fractions outside 0..1 are held at
// the ends. Before Init() (or without a path on its object) it reads as a point at the origin.
class PathToSmartLine : public SmartLine {
 public:
  void Init() override;
  float TotalLenght() const override;
  bool WorldCoord() const override { return true; }
  bool Closed() const override;
  glm::vec3 GetPoint(float t) const override;
  glm::vec3 GetDirection(float t) const override;

 private:
  engine::Ref<engine::BezierPath> curvePath;
  uint32_t layerMask = 0;  // kept for the scene; nothing reads it
};

}  // namespace pursuit
