#include "game/dev/canvas_extensions.h"

namespace pursuit::CanvasExtensions {

glm::vec2 WorldToCanvas(const engine::Canvas& canvas, glm::vec3 world_position, const engine::Camera* camera) {
  if (!camera) camera = engine::Camera::main();
  if (!camera) return glm::vec2(0.0f);
  const glm::vec3 v = camera->WorldToViewportPoint(world_position);
  const glm::vec2 size = canvas.size();
  return {v.x * size.x, v.y * size.y};
}

}  // namespace pursuit::CanvasExtensions
