#pragma once
// Small builders shared by the scene builders.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/scene.h"

namespace engine {
class RectTransform;
class Text;
class Image;
}  // namespace engine

namespace pursuit::content {

engine::SceneObject& Ground(engine::Scene& scene, float size, engine::Color color);
engine::SceneObject& ChaseCamera(engine::Scene& scene, glm::vec3 position, glm::vec3 target);

engine::SceneObject& CanvasObject(engine::Scene& scene, const std::string& name, int sortingOrder);
// The canvas's safe area (engine/ui/safe_area.h): what a player presses or reads goes inside,
// clear of a banner and of a phone's notch and gesture bar; full-screen layers stay outside.
engine::SceneObject& SafeRoot(engine::SceneObject& canvas);
engine::Image& AddImage(engine::SceneObject& o, const std::string& sprite, engine::Color color);
engine::Text& AddText(engine::SceneObject& o, const std::string& text, float fontSize, engine::Color color);
// A label over the 3D view: a dark rim and shadow keep it readable over a bright street.
engine::Text& OverTheView(engine::Text& text);

}  // namespace pursuit::content
