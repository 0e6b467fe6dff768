/*
 * Carries a change to one object on to what depends on it: watchers hear of a new layer, the
 * engine applies activation, and counters up the parent chain record added components. Attach
 * updates those counters, then wakes the new component at once or queues its object while a build
 * is open.
 */
#include "engine/core/scene_object.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string n)
    : name(std::move(n)), scene_(&scene), transform_(*this) {}

// Children go before components, and components before the object itself.
SceneObject::~SceneObject() {
  children_.clear();
  components_.clear();
}

Engine& SceneObject::engine() const { return scene_->engine(); }

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer >= Layers::Count || layer == layer_) return;
  layer_ = layer;
  transform_.NotifyWatchers();  // physics files colliders by layer
}

void SceneObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (auto& c : children_) c->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine().ApplyActivation(*this);
}

void SceneObject::AddHooked(int delta) {
  // Counts this object too. Widening to 64 bits lets a negative delta subtract: 3 with -1 gives 2.
  for (SceneObject* o = this; o; o = o->parent_)
    o->hookedBelow_ = static_cast<uint32_t>(static_cast<int64_t>(o->hookedBelow_) + delta);
}

void SceneObject::TouchTree() {
  for (SceneObject* o = this; o; o = o->parent_) ++o->treeVersion_;
}

void SceneObject::Attach(std::unique_ptr<Component> c, uint8_t hooks) {
  c->object_ = this;
  c->hooks_ = hooks;
  c->started_ = hooks == 0;  // nothing to start, and the frame never visits it
  components_.push_back(std::move(c));
  TouchTree();
  Engine& e = engine();
  if (hooks) {
    AddHooked(1);
    e.orderDirty_ = true;
  }
  // The flag puts the object in built_ once, however many components it gains during the build.
  if (e.buildDepth_ > 0) {
    if (!pendingWake_) {
      pendingWake_ = true;
      e.built_.emplace_back(this);
    }
  } else if (activeInHierarchy_ && !destroyed_) {
    // Waking comes last, when the list, counts and version already include the component; c was
    // moved from, so the list is the way to it.
    e.WakeComponent(*components_.back());
  }
}

}  // namespace engine
