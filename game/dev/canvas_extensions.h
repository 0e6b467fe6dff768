#pragma once
#include <glm/glm.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/view/camera.h"

namespace pursuit::CanvasExtensions {

// A world point on a canvas, in canvas units from its lower-left corner; through the scene's
// main camera when none is given, and (0, 0) when there is none at all.
glm::vec2 WorldToCanvas(const engine::Canvas& canvas, glm::vec3 world_position, const engine::Camera* camera = nullptr);

// The anchoredPosition that puts rect's pivot under a screen point (pixels, origin bottom
// left), for a rect whose anchors meet at anchorMax. Our canvases lie over the screen, so the
// screen is the plane of rect's parent; a camera, when given, sees only its own pixels, and a
// point off them (or not a number) falls on no plane: (0, 0).
glm::vec2 ScreenPointToAnchoredPosition(const engine::RectTransform& rect, glm::vec2 screenPosition,
                                        const engine::Camera* cam = nullptr);

}  // namespace pursuit::CanvasExtensions
