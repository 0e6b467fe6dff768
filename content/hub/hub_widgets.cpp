/*
 * Each builder makes a child widget under the given parent, then puts text or an image on it.
 * Labels and boxes switch their raycast target off, while a button's plate keeps the default, so
 * decoration can lie over a button without taking its press.
 */
#include "content/hub/hub_widgets.h"

#include "content/palette.h"
#include "content/scene_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace pursuit::content::hub {

engine::Text& Label(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size, const std::string& text, float fontSize, engine::Color color) {
  // One anchor serves as both minimum and maximum, so the widget keeps its given size instead of
  // stretching with the parent.
  engine::RectTransform& r = engine::Widget(parent, name, anchor, anchor, {0.5f, 0.5f}, position, size);
  engine::Text& t = AddText(r.object(), text, fontSize, color);
  t.alignment = engine::TextAlignment::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, const std::string& sprite, engine::Color color) {
  engine::RectTransform& r = engine::Widget(parent, name, anchor, anchor, {0.5f, 0.5f}, position, size);
  AddImage(r.object(), sprite, color).raycastTarget = false;
  return r.object();
}

engine::SceneObject& TextButton(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size, const std::string& text, float fontSize, engine::Color back,
                                std::function<void()> action) {
  engine::RectTransform& r = engine::Widget(parent, name, anchor, anchor, {0.5f, 0.5f}, position, size);
  AddImage(r.object(), "button", back);
  auto& button = r.object().AddComponent<engine::Button>();
  // An empty action adds no listener, since calling an empty std::function would throw.
  if (action) button.onClick.AddPersistent(std::move(action));
  // The caption fills the plate's full size, and its colour is picked from the plate's.
  Label(r.object(), "Text", {0.5f, 0.5f}, {0, 0}, size, text, fontSize, palette::LabelOn(back));
  return r.object();
}

}  // namespace pursuit::content::hub
