/*
 * Adapts a Bezier path on the same object to the line interface: Init moves that object to the
 * origin, unrotated, and fetches the path; the direction reads as +z while there is none.
 */
#include "game/util/path_to_smart_line.h"

namespace pursuit {

void PathToSmartLine::Init() {
  transform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  curvePath = GetComponent<engine::BezierPath>();
}

float PathToSmartLine::TotalLenght() const { return curvePath ? curvePath->length() : 0.0f; }

bool PathToSmartLine::Closed() const { return curvePath && curvePath->isClosed(); }

glm::vec3 PathToSmartLine::GetPoint(float t) const {
  return curvePath ? curvePath->GetPointAtTime(t, engine::EndOfPath::Stop) : glm::vec3(0.0f);
}

glm::vec3 PathToSmartLine::GetDirection(float t) const {
  return curvePath ? curvePath->GetDirectionAtTime(t, engine::EndOfPath::Stop) : glm::vec3(0, 0, 1);
}

}  // namespace pursuit
