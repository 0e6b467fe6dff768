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
  // Drawn after the rest of the view, over whatever stands in front of it (a marker that
  // must never be hidden); these sort far to near among themselves.
  bool onTop = false;
};

}  // namespace engine
