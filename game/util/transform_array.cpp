/*
 * Reads each point from its scene object at the moment of the call; an index outside the list
 * throws through at().
 */
#include "game/util/transform_array.h"

#include <stdexcept>

namespace pursuit {

glm::vec3 TransformArray::GetSegmentPoint(int index) const {
  engine::SceneObject* o = transforms.at(static_cast<size_t>(index)).Get();
  if (!o) return glm::vec3(0.0f);
  return worldCoord ? o->transform().position() : o->transform().localPosition();
}

glm::vec3 TransformArray::GetDirection(float) const { throw std::logic_error("not implemented"); }

}  // namespace pursuit
