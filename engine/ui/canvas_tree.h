#pragma once
// The UI a canvas draws and takes hits on, as flat lists: its objects depth-first, each with
// its first rect and its graphics in component order, each graphic with its kind. A nested
// canvas and what lies under it are left out: they take their own turn. Whether an object is
// active, or a component enabled, is for the reader to ask as it walks; the lists hold only
// what is there, and are rebuilt when that changes (SceneObject::treeVersion).
#include <cstdint>
#include <vector>

namespace engine {

class SceneObject;
class RectTransform;
class Graphic;
class Image;
class Text;

struct CanvasTree {
  static constexpr uint32_t kNone = ~0u;
  // Plain pointers: the lists are rebuilt before use whenever the tree changes, and destroying
  // an object changes it, so they never outlive what they point at.
  struct Node {
    SceneObject* object;
    RectTransform* rect;  // the first on the object, or null
    uint32_t parent;      // the node above, kNone for the canvas's own object
    uint32_t end;         // one past the last node under it: where a skipped subtree ends
    uint32_t firstGraphic, graphicCount;  // into graphics
  };
  struct Item {
    Graphic* graphic;
    Image* image;  // the graphic as what it is, or null
    Text* text;
  };
  std::vector<Node> nodes;
  std::vector<Item> graphics;

  // The tree under root (the canvas's object), replacing what the lists held.
  void Build(SceneObject& root);

 private:
  void Add(SceneObject& o, uint32_t parent);
};

}  // namespace engine
