#pragma once
#include <glm/glm.hpp>

#include "engine/ui/canvas.h"
#include "engine/view/camera.h"

namespace pursuit::CanvasExtensions {

// A world point on a canvas, in canvas units from its lower-left corner; through the scene's
// main camera when none is given, and (0, 0) when there is none at all.
glm::vec2 WorldToCanvas(const engine::Canvas& canvas, glm::vec3 world_position, const engine::Camera* camera = nullptr);

}  // namespace pursuit::CanvasExtensions
