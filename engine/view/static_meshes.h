#pragma once
#include "engine/core/component.h"

namespace engine {

// Scenery that stays put and keeps its look: the mesh renderers at and below this object.
// The window may merge them into a few large buffers; one that moves, changes its colour or is
// switched off is drawn on its own again, at no cost to the rest.
class StaticMeshes : public Component {
 public:
  StaticMeshes() { ListIn<StaticMeshes>(); }
};

}  // namespace engine
