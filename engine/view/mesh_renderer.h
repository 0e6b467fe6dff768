#pragma once
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

// Draws one of the procedural meshes ("plane", "box", "cylinder", ...) scaled by the
// object's transform, in one flat colour.
class MeshRenderer : public Component {
 public:
  MeshRenderer() { ListIn<MeshRenderer>(); }

  std::string mesh = "box";
  Color color = Color::White();
  bool castShadows = true;
};

}  // namespace engine
