/*
 * Converts world and screen points into canvas positions. WorldToCanvas multiplies the camera's
 * viewport fractions by the canvas size, while ScreenPointToAnchoredPosition divides pixels by the
 * canvas scale and measures the result from the anchor inside the parent's rect.
 */
#include "game/dev/canvas_extensions.h"

#include <cmath>

#include "engine/core/scene_object.h"

namespace pursuit::CanvasExtensions {
namespace {

struct ParentRect {
  engine::Rect world;  // canvas units
  glm::vec2 pivot{0.5f};
};

// The rect rect is laid out in: the nearest ancestor's RectTransform or canvas, else the
// reference screen.
ParentRect ParentOf(const engine::RectTransform& rect) {
  for (const engine::SceneObject* o = rect.object().parent(); o; o = o->parent()) {
    const auto* r = o->GetComponent<engine::RectTransform>();
    // The canvas is tested before the plain rect: an object with both gives the canvas's size from
    // (0, 0), and its rect supplies only the pivot.
    if (const auto* c = o->GetComponent<engine::Canvas>()) {
      const glm::vec2 size = c->size();
      return {{0, 0, size.x, size.y}, r ? r->pivot : glm::vec2(0.5f)};
    }
    if (r) return {r->WorldRect(), r->pivot};
  }
  return {{0, 0, 1080, 1920}};
}

bool SeenBy(const engine::Camera& cam, glm::vec2 p) {
  const glm::vec2 size = cam.pixelSize();
  // The upper edges are exclusive: at a width of 1080, x = 1079 is seen and 1080 is not.
  return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
}

}  // namespace

glm::vec2 WorldToCanvas(const engine::Canvas& canvas, glm::vec3 world_position, const engine::Camera* camera) {
  if (!camera) camera = engine::Camera::main();
  if (!camera) return glm::vec2(0.0f);
  const glm::vec3 v = camera->WorldToViewportPoint(world_position);
  const glm::vec2 size = canvas.size();
  return {v.x * size.x, v.y * size.y};
}

glm::vec2 ScreenPointToAnchoredPosition(const engine::RectTransform& rect, glm::vec2 screenPosition,
                                        const engine::Camera* cam) {
  if (!std::isfinite(screenPosition.x) || !std::isfinite(screenPosition.y)) return glm::vec2(0.0f);
  if (cam && !SeenBy(*cam, screenPosition)) return glm::vec2(0.0f);
  const ParentRect parent = ParentOf(rect);
  const engine::Canvas* canvas = rect.canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const glm::vec2 size = parent.world.size();
  // The point relative to the parent's pivot, in the parent's units.
  const glm::vec2 local = screenPosition / scale - (parent.world.min() + parent.pivot * size);
  // Pixel 300 at scale 0.5 is 600 units; in a parent starting at 0, 1000 wide, with pivot and
  // anchor at 0.5, local is 100 and the result 500 + 100 - 500 = 100.
  return parent.pivot * size + local - rect.anchorMax * size;
}

}  // namespace pursuit::CanvasExtensions
