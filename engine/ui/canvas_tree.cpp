/*
 * Flattens a canvas's object tree into two lists by one depth-first walk. Add appends an object's
 * graphics, then its node, then its children, so each node's graphics form one unbroken run.
 */
#include "engine/ui/canvas_tree.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void CanvasTree::Build(SceneObject& root) {
  nodes.clear();
  graphics.clear();
  Add(root, kNone);
}

// The type tests happen here, once for each change of the tree, not at every frame.
void CanvasTree::Add(SceneObject& o, uint32_t parent) {
  RectTransform* rect = nullptr;
  const auto firstGraphic = static_cast<uint32_t>(graphics.size());
  for (const auto& c : o.components()) {
    Component* comp = c.get();
    // The root's own Canvas must not stop the walk, hence the parent test. For a nested canvas,
    // graphics already added from earlier components are dropped again.
    if (parent != kNone && dynamic_cast<Canvas*>(comp)) {
      graphics.resize(firstGraphic);
      return;
    }
    if (auto* r = dynamic_cast<RectTransform*>(comp)) {
      if (!rect) rect = r;
    } else if (auto* g = dynamic_cast<Graphic*>(comp)) {
      graphics.push_back({g, dynamic_cast<Image*>(g), dynamic_cast<Text*>(g)});
    }
  }
  const auto self = static_cast<uint32_t>(nodes.size());
  nodes.push_back({&o, rect, parent, 0, firstGraphic, static_cast<uint32_t>(graphics.size()) - firstGraphic});
  for (const auto& child : o.children()) Add(*child, self);
  // Written by index, since adding children may reallocate nodes. If node 1 has one child, node 2,
  // its end is 3.
  nodes[self].end = static_cast<uint32_t>(nodes.size());
}

}  // namespace engine
