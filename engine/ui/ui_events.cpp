#include "engine/ui/ui_events.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

UiEvents* current = nullptr;

bool Alive(const SceneObject* o) { return o && o->activeInHierarchy() && !o->destroyed(); }

// The nearest object from o upwards that takes pointer events.
SceneObject* HandlerFrom(SceneObject* o) {
  for (; o; o = o->parent())
    for (const auto& c : o->components())
      if (c->isActiveAndEnabled() && c->WantsPointerEvents()) return o;
  return nullptr;
}

// Depth-first over the canvas's lists with each parent rect worked out once: the last hit
// is the topmost. A nested canvas is not in them; it takes its own turn.
SceneObject* TopmostHit(const Canvas& canvas, glm::vec2 canvasPoint, std::vector<Rect>& worlds) {
  const CanvasTree& tree = canvas.tree();
  const glm::vec2 size = canvas.size();
  worlds.resize(tree.nodes.size());
  SceneObject* top = nullptr;
  for (uint32_t i = 0; i < tree.nodes.size();) {
    const CanvasTree::Node& node = tree.nodes[i];
    SceneObject& o = *node.object;
    if (!o.activeInHierarchy() || o.destroyed()) {
      i = node.end;
      continue;
    }
    const bool root = node.parent == CanvasTree::kNone;
    // A canvas drives its own rect.
    const Rect parentWorld = root ? Rect{0, 0, size.x, size.y} : worlds[node.parent];
    const Rect world = node.rect && !root ? node.rect->WorldRectIn(parentWorld) : parentWorld;
    worlds[i] = world;
    const Graphic* graphic = nullptr;
    for (uint32_t g = node.firstGraphic; !graphic && g < node.firstGraphic + node.graphicCount; ++g) {
      const Graphic* candidate = tree.graphics[g].graphic;
      if (candidate->raycastTarget && candidate->isActiveAndEnabled()) graphic = candidate;
    }
    // Without a rect, TakesHits says so once and declines.
    if (graphic && world.Contains(canvasPoint) && (node.rect || graphic->TakesHits())) top = &o;
    ++i;
  }
  return top;
}

// Scene order of two objects of one engine: scenes in load order, then depth-first.
bool Before(const SceneObject& a, const SceneObject& b, const Engine& engine) {
  if (&a.scene() != &b.scene()) {
    for (const auto& s : engine.scenes()) {
      if (s.get() == &a.scene()) return true;
      if (s.get() == &b.scene()) return false;
    }
    return false;
  }
  // Paths from the root, compared level by level.
  auto path = [](const SceneObject& o) {
    std::vector<const SceneObject*> p;
    for (const SceneObject* x = &o; x; x = x->parent()) p.push_back(x);
    std::reverse(p.begin(), p.end());
    return p;
  };
  std::vector<const SceneObject*> pa = path(a), pb = path(b);
  size_t i = 0;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
  if (i == pa.size() || i == pb.size()) return pa.size() < pb.size();  // an ancestor comes first
  const auto& siblings = pa[i]->parent() ? pa[i]->parent()->children() : a.scene().roots();
  for (const auto& s : siblings) {
    if (s.get() == pa[i]) return true;
    if (s.get() == pb[i]) return false;
  }
  return false;
}

}  // namespace

UiEvents::UiEvents(Engine& engine, Pointer& pointer)
    : engine_(engine),
      pointer_(pointer),
      dispatch_(engine.OnStep(FrameStep::PointerDispatch, [this] { Dispatch(); })) {
  current = this;
}

// A hook may add, disable or deactivate components on the way; we hold them weakly and stop
// once the object is gone.
void UiEvents::Send(SceneObject& target, void (Component::*hook)(const PointerEvent&), const char* name,
                    const PointerEvent& e) {
  receivers_.clear();
  for (const auto& c : target.components()) receivers_.emplace_back(c.get());
  Ref<SceneObject> self(target);
  for (size_t i = 0; i < receivers_.size(); ++i) {
    if (!Alive(self.Get())) return;
    if (Component* c = receivers_[i].Get(); c && c->isActiveAndEnabled())
      engine_.Call(*c, name, [&] { (c->*hook)(e); });
  }
}

UiEvents::~UiEvents() {
  if (current == this) current = nullptr;
}

UiEvents* UiEvents::Current() { return current; }

bool UiEvents::IsPointerOverUi() const { return IsPointerOverUi(pointer_.position()); }

void UiEvents::CanvasesInOrder(const Engine& engine, std::vector<Canvas*>& canvases) {
  // By sortingOrder, equal orders in scene order. An insertion sort: there are a handful, and
  // it needs no buffer.
  canvases.clear();
  for (Canvas* c : engine.Enabled<Canvas>()) {
    auto at = canvases.end();
    while (at != canvases.begin()) {
      Canvas* prev = *(at - 1);
      if (prev->sortingOrder < c->sortingOrder ||
          (prev->sortingOrder == c->sortingOrder && Before(prev->object(), c->object(), engine)))
        break;
      --at;
    }
    canvases.insert(at, c);
  }
}

SceneObject* UiEvents::Raycast(glm::vec2 screenPos) const {
  std::vector<Canvas*>& canvases = canvases_;
  CanvasesInOrder(engine_, canvases);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    if (!canvas->isActiveAndEnabled()) continue;
    if (SceneObject* top = TopmostHit(*canvas, screenPos / canvas->scaleFactor(), worlds_)) return top;
  }
  return nullptr;
}

SceneObject* UiEvents::TargetAt(glm::vec2 screenPos) const {
  SceneObject* hit = Raycast(screenPos);
  if (!hit && world_) hit = world_(screenPos);
  return hit ? HandlerFrom(hit) : nullptr;
}

void UiEvents::Dispatch() {
  // A copy: hooks may queue more pointer input (it waits for the next frame anyway).
  events_.assign(pointer_.eventsThisFrame().begin(), pointer_.eventsThisFrame().end());
  for (const PointerEvent& e : events_) {
    switch (e.type) {
      case PointerEvent::Type::Down: Down(e); break;
      case PointerEvent::Type::Move: Drag(e); break;
      case PointerEvent::Type::Up: Up(e); break;
    }
  }
}

void UiEvents::Down(const PointerEvent& e) {
  SceneObject* target = TargetAt(e.position);
  pressed_ = target;
  if (target) Send(*target, &Component::OnPointerDown, "OnPointerDown", e);
}

void UiEvents::Drag(const PointerEvent& e) {
  SceneObject* target = pressed_.Get();
  if (Alive(target)) Send(*target, &Component::OnPointerDrag, "OnPointerDrag", e);
}

void UiEvents::Up(const PointerEvent& e) {
  SceneObject* target = pressed_.Get();
  pressed_ = nullptr;
  if (!Alive(target)) return;
  Ref<SceneObject> held(target);
  Send(*target, &Component::OnPointerUp, "OnPointerUp", e);
  if (Alive(held.Get()) && TargetAt(e.position) == target)
    Send(*target, &Component::OnPointerClick, "OnPointerClick", e);
}

}  // namespace engine
