#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "game/util/segmented_line.h"

namespace pursuit {

// A polyline whose points are scene objects.
class TransformArray : public SegmentedLine {
 public:
  TransformArray() = default;
  TransformArray(bool worldCoord, bool closed) : worldCoord(worldCoord), closed(closed) {}

  std::vector<engine::Ref<engine::SceneObject>> transforms;

  bool WorldCoord() const override { return worldCoord; }
  bool Closed() const override { return closed; }
  int GetCount() const override { return static_cast<int>(transforms.size()); }
  // World or local position of the point's object, as the line holds them; a point whose
  // object is gone reads as the origin.
  glm::vec3 GetSegmentPoint(int index) const override;
  // A polyline has no direction; throws std::logic_error("not implemented").
  glm::vec3 GetDirection(float t) const override;

 private:
  bool worldCoord = false;
  bool closed = false;
};

}  // namespace pursuit
