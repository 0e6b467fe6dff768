#pragma once
// Small widget builders for the hub's screens and the item collection screen.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class Text;
}

namespace pursuit::content::hub {

engine::Text& Label(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size, const std::string& text, float fontSize, engine::Color color);
// A button with a centred label, anchored at anchor; the click runs action.
engine::SceneObject& TextButton(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size, const std::string& text, float fontSize, engine::Color back,
                                std::function<void()> action);
engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, const std::string& sprite, engine::Color color);

template <class T>
std::function<void()> Call(T& target, void (T::*method)()) {
  engine::Ref<T> ref(target);
  return [ref, method] {
    if (ref) (ref.Get()->*method)();
  };
}

}  // namespace pursuit::content::hub
