/*
 * Makes the stock objects that scenes are put together from. Each call creates an object or adds a
 * component, fills in its starting values and returns a reference, so the caller can go on
 * adjusting it. Interfaces are stacked in order: a canvas first, then widgets under it or under
 * its safe root, then images and text on those widgets.
 */
#include "content/scene_kit.h"

#include <algorithm>

#include "content/palette.h"

#include "engine/core/layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "engine/view/camera.h"
#include "engine/view/mesh_renderer.h"
#include "game/util/game_layers.h"

namespace pursuit::content {

// size scales the plane mesh along x and z and leaves y alone. No collider is added here.
engine::SceneObject& Ground(engine::Scene& scene, float size, engine::Color color) {
  engine::SceneObject& g = scene.CreateObject("Ground");
  g.SetLayer(GameLayers::Ground);
  g.transform().SetLocalScale({size, 1, size});
  auto& mesh = g.AddComponent<engine::MeshRenderer>();
  mesh.mesh = "plane";
  mesh.color = color;
  mesh.castShadows = false;
  return g;
}

engine::SceneObject& ChaseCamera(engine::Scene& scene, glm::vec3 position, glm::vec3 target) {
  engine::SceneObject& c = scene.CreateObject("Camera");
  c.tag = "MainCamera";
  c.transform().SetPosition(position);
  // Turned only once it is in place, since the direction to the target depends on where the camera
  // stands.
  c.transform().LookAt(target);
  c.AddComponent<engine::Camera>();
  return c;
}

engine::SceneObject& CanvasObject(engine::Scene& scene, const std::string& name, int sortingOrder) {
  engine::SceneObject& o = scene.CreateObject(name);
  o.SetLayer(engine::Layers::UI);
  o.AddComponent<engine::RectTransform>();
  engine::Canvas& canvas = o.AddComponent<engine::Canvas>();
  canvas.sortingOrder = sortingOrder;
  // The layouts are made for a phone held upright, 1080 × 1920: a narrower screen shows all of
  // their width (and more height), a wider one, a landscape window too, all of their height.
  canvas.matchWidthOrHeight = 0.0f;
  canvas.matchOnWiderScreens = 1.0f;
  return o;
}

engine::SceneObject& SafeRoot(engine::SceneObject& canvas) {
  // Anchored to opposite corners with no size of its own, so it starts out as large as the canvas.
  engine::RectTransform& r = engine::Widget(canvas, "Safe", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  r.object().AddComponent<engine::SafeArea>();
  return r.object();
}

engine::Image& AddImage(engine::SceneObject& o, const std::string& sprite, engine::Color color) {
  auto& i = o.AddComponent<engine::Image>();
  i.sprite = sprite;
  i.color = color;
  return i;
}

engine::Text& AddText(engine::SceneObject& o, const std::string& text, float fontSize, engine::Color color) {
  auto& t = o.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

engine::Text& OverTheView(engine::Text& text) {
  // The rim grows with the type but is never thinner than 3, so small labels keep a visible one.
  text.outlineWidth = std::max(3.0f, text.fontSize * metrics::OutlineShare);
  text.outlineColor = palette::TextOutline;
  return text;
}

}  // namespace pursuit::content
