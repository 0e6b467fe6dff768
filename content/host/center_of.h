#pragma once
// Where a widget lies on the screen, for the questions the bot and the trace ask.
#include <optional>

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace pursuit::content {

// The centre of o's screen rectangle, in pixels, while o is shown; empty otherwise.
std::optional<glm::vec2> CenterOf(const engine::SceneObject* o);

}  // namespace pursuit::content
