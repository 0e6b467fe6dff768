#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Engine;
class Scene;

// A node of a scene: name, tag, layer, active flag, a transform, ordered children and
// components. It owns its children and its components; a scene owns its roots.
class SceneObject final : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  void SetLayer(int layer);
  void SetLayerRecursively(int layer);
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Destroy was called on it or an ancestor, or its scene was unloaded; gone at frame end.
  bool destroyed() const { return destroyed_; }

  // Components. Adding one to an awake, active object wakes it at once.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    Attach(std::move(c), T::template HooksOf<T>());
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // This object and its descendants, depth-first; without includeInactive only those active
  // in the hierarchy.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

  // Changes whenever an object or a component is added to, removed from or moved within
  // this object's tree (not when one is activated or enabled): what a cache of the tree,
  // such as a canvas's lists, keys on.
  uint64_t treeVersion() const { return treeVersion_; }

 private:
  // dynamic_cast<T*>, minus the walk up the class tree, names compared, that it makes for
  // each component that is no T: whether a class is a T is kept by its type_info, in a small
  // cache per T (classes that share a slot take turns).
  template <class T, class C>
  static T* As(C* c) {
    struct Slot {
      const std::type_info* type = nullptr;
      bool is = false;
    };
    thread_local std::array<Slot, 64> slots;
    const std::type_info* type = &typeid(*c);
    Slot& slot = slots[(reinterpret_cast<uintptr_t>(type) >> 4) % slots.size()];
    if (slot.type != type) slot = {type, dynamic_cast<T*>(c) != nullptr};
    return slot.is ? dynamic_cast<T*>(c) : nullptr;
  }

  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> c, uint8_t hooks);
  void AddHooked(int delta);  // to hookedBelow_ here and up the parents
  void TouchTree();           // a new treeVersion here and up the parents
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
  }

  Scene* scene_;
  SceneObject* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t hookedBelow_ = 0;  // components with per-frame hooks in this subtree
  uint64_t treeVersion_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool pendingWake_ = false;  // built inside a build scope that has not ended yet
};

}  // namespace engine
