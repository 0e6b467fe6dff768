/*
 * Creates, wakes, moves and destroys scene objects and components, and keeps track of which engine
 * is current and whose clock runs. Creation links an object into its parent or scene; Awake and
 * OnEnable then go down the active part of the tree, or wait until the outermost build scope ends.
 * Destroy merely marks and queues. FlushDestroys later runs OnDisable and OnDestroy and frees the
 * memory, so hooks that run earlier in the frame can still hold plain pointers. Changes that
 * affect the per-frame lists set orderDirty_, which asks for those lists to be rebuilt.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

Engine* current = nullptr;
std::vector<Engine*> live;  // in order of construction; current is the newest

// A snapshot of o's children, for walks whose hooks may reparent them.
std::vector<SceneObject*> Children(const SceneObject& o) {
  std::vector<SceneObject*> out;
  out.reserve(o.children().size());
  for (const auto& c : o.children()) out.push_back(c.get());
  return out;
}

}  // namespace

[[noreturn]] void DeadRefAccess(const char* typeName) {
  std::fprintf(stderr, "fatal: access through a reference to a destroyed %s\n", typeName);
  std::abort();
}

namespace detail {
// Ids count up from 0 across the whole process, not per engine. They index registries_, so an
// engine may hold empty lists for ids it has not used.
int NextRegistryId() {
  static int next = 0;
  return next++;
}
bool Listed(const Component& c) { return c.isActiveAndEnabled(); }
}  // namespace detail

Engine::Engine() {
  if (current) {
    displaced_ = current;
    // Saved before the Reset below, which would otherwise wipe the displaced engine's clock.
    displacedClock_ = Time::Save();
  }
  Time::Reset();
  live.push_back(this);
  current = this;
}

Engine::~Engine() {
  // Routine frames may hold references into components: they go first. By index, and each
  // slot emptied before its frame dies, since a local's destructor may call back in.
  for (size_t i = 0; i < routines_.size(); ++i)
    if (Routine::Handle h = std::exchange(routines_[i].handle, nullptr)) h.destroy();
  routines_.clear();
  scenes_.clear();
  // Whoever this engine displaced gets its clock back when it is current again; if another
  // engine displaced this one meanwhile, that one takes over the debt.
  for (Engine* e : live)
    if (e->displaced_ == this) {
      e->displaced_ = displaced_;
      e->displacedClock_ = displacedClock_;
    }
  // Read before current is reassigned below. An engine that dies while a newer one is current must
  // leave the running clock alone.
  bool wasCurrent = current == this;
  std::erase(live, this);
  current = live.empty() ? nullptr : live.back();
  if (wasCurrent && current && current == displaced_) Time::Restore(displacedClock_);
}

Engine& Engine::Current() {
  if (!current) {
    std::fprintf(stderr, "fatal: no engine\n");
    std::abort();
  }
  return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

void Engine::Join(Component& c) {
  // A negative registry_ means the component belongs to no list. The vector grows on demand, so id
  // 5 joining an empty one makes six lists.
  if (c.registry_ < 0) return;
  auto id = static_cast<size_t>(c.registry_);
  if (id >= registries_.size()) registries_.resize(id + 1);
  registries_[id].Join(&c, c.registrySlot_);
}

void Engine::Leave(Component& c) {
  if (c.registry_ >= 0 && static_cast<size_t>(c.registry_) < registries_.size())
    registries_[static_cast<size_t>(c.registry_)].Leave(c.registrySlot_);
}

Scene& Engine::CreateScene(std::string name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
  Scene& s = *scenes_.back();
  if (!activeScene_) activeScene_ = &s;
  orderDirty_ = true;
  return s;
}

void Engine::UnloadScene(Scene& scene) {
  if (!scene.loaded_) return;
  // Cleared first, so the search below cannot pick this scene again. The roots are just queued
  // here; the Scene itself is freed by FlushDestroys once its roots are gone.
  scene.loaded_ = false;
  for (auto& root : scene.roots_) Destroy(*root);
  if (activeScene_ == &scene) {
    activeScene_ = nullptr;
    // The earliest created scene that is still loaded takes over; with none left there is no
    // active scene, and the next parentless CreateObject makes an "Untitled" one.
    for (auto& s : scenes_)
      if (s->loaded_) {
        activeScene_ = s.get();
        break;
      }
  }
  orderDirty_ = true;
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
  if (!parent) {
    if (!activeScene_) CreateScene("Untitled", -1);
    return activeScene_->CreateObject(std::move(name));
  }
  SceneObject& p = parent->object();
  p.children_.push_back(std::make_unique<SceneObject>(*p.scene_, std::move(name)));
  SceneObject& o = *p.children_.back();
  o.parent_ = &p;
  p.TouchTree();
  o.activeInHierarchy_ = p.activeInHierarchy_;
  o.destroyed_ = p.destroyed_;  // goes with a parent that is being destroyed, unwoken
  Register(o);
  return o;
}

void Engine::Register(SceneObject& o) {
  // Outside a build nothing is recorded here, so this call wakes nothing.
  if (buildDepth_ > 0) {
    o.pendingWake_ = true;
    built_.emplace_back(&o);
  }
}

void Engine::EndBuild() {
  // An inner scope's end merely lowers the depth; the outermost one does the waking.
  if (--buildDepth_ > 0) return;
  std::vector<Ref<SceneObject>> built;
  // Swapped out so that a hook which opens its own build scope during the waking below fills a
  // fresh list.
  built.swap(built_);
  // Wake from the topmost objects of the build, so parents wake before their children.
  std::vector<SceneObject*> tops;
  // This pass reads the parents' pendingWake_, so the flags are cleared in a separate loop
  // afterwards. If parent P and child C were both built, just P is a top, and Wake reaches C
  // through it.
  for (auto& r : built) {
    SceneObject* o = r.Get();
    if (o && (!o->parent_ || !o->parent_->pendingWake_)) tops.push_back(o);
  }
  for (auto& r : built)
    if (SceneObject* o = r.Get()) o->pendingWake_ = false;
  for (SceneObject* o : tops) Wake(*o);
}

void Engine::Wake(SceneObject& o) {
  if (buildDepth_ > 0) {
    // The flag keeps an object from being listed twice in one build.
    if (!o.pendingWake_) {
      o.pendingWake_ = true;
      built_.emplace_back(&o);
    }
    return;
  }
  if (!o.activeInHierarchy_ || o.destroyed_) return;
  // By index with the size read again on each turn, because a hook may add components and move the
  // vector's storage.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    WakeComponent(*o.components_[i]);
    if (!o.activeInHierarchy_) return;  // a hook deactivated it
  }
  // A child's Awake may move it elsewhere: walk the children as they were.
  for (SceneObject* child : Children(o)) Wake(*child);
}

// awoken_ is set before the call, so Awake runs at most once even if it leads back here.
// enabledState_ records that OnEnable was raised and OnDisable is still owed, while enabled_ is
// the wish. All conditions are tested after Awake, which may have disabled, deactivated or
// destroyed the component.
void Engine::WakeComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Call(c, "Awake", [&] { c.Awake(); });
  }
  if (c.enabled_ && !c.enabledState_ && !c.destroyed_ && c.object_->activeInHierarchy_ && !c.object_->destroyed_) {
    c.enabledState_ = true;
    Join(c);
    Call(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void Engine::ApplyActivation(SceneObject& root) {
  bool before = root.activeInHierarchy_;
  bool parentActive = !root.parent_ || root.parent_->activeInHierarchy_;
  // Flags first, for the whole subtree, so hooks see a consistent hierarchy.
  struct Walk {
    static void Set(SceneObject& o, bool parentActive) {
      o.activeInHierarchy_ = o.activeSelf_ && parentActive;
      for (auto& c : o.children_) Set(*c, o.activeInHierarchy_);
    }
  };
  Walk::Set(root, parentActive);
  if (root.hookedBelow_ > 0) orderDirty_ = true;
  // If the root's own state is unchanged, so is that of everything below it, and no hook is due.
  // Setting activeSelf under an inactive parent ends here.
  if (before == root.activeInHierarchy_) return;
  if (root.activeInHierarchy_) {
    Wake(root);
    return;
  }
  // Everything below that was active before had activeSelf set all the way down.
  struct Disable {
    static void Run(Engine& e, SceneObject& o) {
      if (o.activeInHierarchy_) return;  // a hook moved or reactivated it meanwhile
      for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // State and list are updated before the hook, so a nested deactivation finds the flag
        // cleared and does not raise OnDisable twice.
        if (c.enabledState_) {
          c.enabledState_ = false;
          e.Leave(c);
          e.Call(c, "OnDisable", [&] { c.OnDisable(); });
          if (o.activeInHierarchy_) return;
        }
        // Outside the if, since a component that was already disabled may still have routines to
        // stop.
        e.StopAllRoutines(c);
      }
      for (SceneObject* child : Children(o))
        if (child->activeSelf_) Run(e, *child);
    }
  };
  Disable::Run(*this, root);
}

void Engine::Reparent(SceneObject& o, SceneObject* parent, bool worldPositionStays) {
  if (o.parent_ == parent) return;
  if (parent && parent->transform_.IsChildOf(o.transform_)) {
    log::Error("cannot make " + o.name + " a child of its own descendant " + parent->name);
    return;
  }
  // A tree that is being destroyed is torn down as it was marked: nothing leaves it (it
  // would linger marked but never freed), nothing joins it (it would be freed unannounced).
  if (o.destroyed_) {
    log::Error("cannot move " + o.name + ", which is being destroyed");
    return;
  }
  if (parent && parent->destroyed_) {
    log::Error("cannot move " + o.name + " under " + parent->name + ", which is being destroyed");
    return;
  }
  // The world pose depends on the parent chain, so it has to be read before the object is
  // unlinked.
  glm::vec3 pos = o.transform_.position();
  glm::quat rot = o.transform_.rotation();
  glm::vec3 scale = o.transform_.lossyScale();

  auto& from = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &o; });
  // Ownership is taken out before the erase, which would otherwise free the object and its
  // subtree.
  std::unique_ptr<SceneObject> owned = std::move(*it);
  from.erase(it);
  if (o.parent_) o.parent_->TouchTree();
  // The subtree's count of hooked components moves with it, off the old parent and onto the new
  // one.
  const int hooked = static_cast<int>(o.hookedBelow_);
  if (o.parent_ && hooked) o.parent_->AddHooked(-hooked);
  if (parent && hooked) parent->AddHooked(hooked);
  if (hooked) orderDirty_ = true;

  // Without a new parent the object becomes a root of the scene it is already in.
  Scene* scene = parent ? parent->scene_ : o.scene_;
  (parent ? parent->children_ : scene->roots_).push_back(std::move(owned));
  o.parent_ = parent;
  if (parent) parent->TouchTree();
  o.transform_.MarkStale();
  if (scene != o.scene_) {
    struct SetScene {
      static void Run(SceneObject& x, Scene* s) {
        x.scene_ = s;
        for (auto& c : x.children_) Run(*c, s);
      }
    };
    SetScene::Run(o, scene);
  }
  if (worldPositionStays) {
    o.transform_.SetPosition(pos);
    o.transform_.SetRotation(rot);
    // Divided per axis: a world scale of 2 under a parent scaled by 4 gives a local scale of 0.5.
    glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
    o.transform_.SetLocalScale(scale / ps);
  }
  // Last, because it may run hooks, and they must find links, scene and transform already settled.
  ApplyActivation(o);
}

void Engine::Destroy(SceneObject& object, float delaySeconds) {
  // A delayed object is not marked, so it stays fully alive until FlushDestroys finds it due. A
  // zero or negative delay queues it at once.
  if (delaySeconds > 0) {
    delayed_.push_back({Ref<SceneObject>(object), Time::time + delaySeconds});
    return;
  }
  // Also true for a descendant of a marked object: it goes with that tree and needs no entry of
  // its own.
  if (object.destroyed_) return;
  MarkDestroyed(object);
  toDestroy_.emplace_back(object);
}

void Engine::MarkDestroyed(SceneObject& o) {
  o.destroyed_ = true;
  for (auto& c : o.children_) MarkDestroyed(*c);
}

void Engine::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  componentsToDestroy_.emplace_back(component);
}

// Counts inactive objects too, and those marked or in an unloaded scene until they are really
// freed.
size_t Engine::objectCount() const {
  struct Count {
    static size_t Run(const SceneObject& o) {
      size_t n = 1;
      for (auto& c : o.children()) n += Run(*c);
      return n;
    }
  };
  size_t n = 0;
  for (auto& s : scenes_)
    for (auto& r : s->roots()) n += Count::Run(*r);
  return n;
}

// ---- destruction ----

void Engine::CollectGone(std::vector<SceneObject*>& out, SceneObject& o) const {
  for (auto& c : o.children_) CollectGone(out, *c);
  out.push_back(&o);
}

// OnDisable comes before OnDestroy, and is raised just for a component whose OnEnable is still
// unanswered. One that never awoke gets no OnDestroy.
void Engine::DestroyComponentNow(Component& c) {
  if (c.enabledState_) {
    c.enabledState_ = false;
    Leave(c);
    Call(c, "OnDisable", [&] { c.OnDisable(); });
  }
  StopAllRoutines(c);
  if (c.awoken_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
}

void Engine::DestroyNow(SceneObject& object) {
  std::vector<SceneObject*> gone;  // children first
  CollectGone(gone, object);
  for (SceneObject* o : gone)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Set before the hooks, so a Destroy of this component from inside them returns early.
      c.destroyed_ = true;
      DestroyComponentNow(c);
    }
  // Looked up after the hooks, which may have changed the sibling list and made an earlier
  // iterator invalid.
  auto& from = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object; });
  if (it == from.end()) return;
  if (object.hookedBelow_ > 0) {
    orderDirty_ = true;  // the lists point into what is freed now
    if (object.parent_) object.parent_->AddHooked(-static_cast<int>(object.hookedBelow_));
  }
  if (object.parent_) object.parent_->TouchTree();
  // Frees the object with its whole subtree, so the counts above had to be read first.
  from.erase(it);
}

void Engine::FlushDestroys() {
  for (size_t i = 0; i < delayed_.size();) {
    SceneObject* o = delayed_[i].object.Get();
    if (!o || o->destroyed_) {
      delayed_.erase(delayed_.begin() + static_cast<ptrdiff_t>(i));
    } else if (Time::time + kTimeEpsilon >= delayed_[i].due) {
      delayed_.erase(delayed_.begin() + static_cast<ptrdiff_t>(i));
      // Queues into toDestroy_, which the loop below empties in this same flush.
      Destroy(*o);
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!toDestroy_.empty() || !componentsToDestroy_.empty()) {
    std::vector<Ref<Component>> comps;
    // Swapping leaves an empty queue for what the hooks destroy meanwhile; the outer loop takes
    // that on its next pass.
    comps.swap(componentsToDestroy_);
    for (auto& r : comps) {
      Component* c = r.Get();
      if (!c || c->object_->destroyed_) continue;  // goes with its object
      DestroyComponentNow(*c);
      // Done while c is still alive; the erase below frees it.
      if (c->hooks_) {
        c->object_->AddHooked(-1);
        orderDirty_ = true;
      }
      c->object_->TouchTree();
      auto& list = c->object_->components_;
      std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    }
    std::vector<Ref<SceneObject>> objs;
    objs.swap(toDestroy_);
    for (auto& r : objs)
      if (SceneObject* o = r.Get()) DestroyNow(*o);
  }
  // Stores each component's new slot, which Leave later relies on to remove the right entry.
  for (ComponentRegistry& r : registries_) r.Compact([](Component* c, uint32_t slot) { c->registrySlot_ = slot; });
  std::erase_if(scenes_, [this](const auto& s) {
    if (s->loaded_ || !s->roots_.empty()) return false;
    if (activeScene_ == s.get()) activeScene_ = nullptr;  // made active again after its unload
    return true;
  });
}

}  // namespace engine
