#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {

struct Collision;
class Collider;
struct PointerEvent;

// Base of every behaviour. The engine calls the hooks; all are empty by default.
//  - Awake once, when the object is first active in the hierarchy.
//  - OnEnable / OnDisable follow activation and the enabled flag.
//  - Start once, just before the first Update.
//  - Deactivating the object stops the routines of its components.
//  - A hook or routine that throws is logged with its object and scene; the component is
//    disabled, its routines are stopped, and it gets no other per-frame call that frame.
// The frame visits only components that override Start, FixedUpdate, Update or LateUpdate;
// started() is true at once for the others, which have nothing to start.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  Engine& engine() const { return object_->engine(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy() && !object_->destroyed();
  }
  // Destroy was called on it or its object; it gets no more calls and is gone at frame end.
  bool destroyed() const { return destroyed_ || object_->destroyed(); }
  bool awake() const { return awoken_; }
  bool started() const { return started_; }

  template <class T>
  T* GetComponent() const { return object_->GetComponent<T>(); }

  // Runs the routine at once up to its first wait. A component whose object is inactive or
  // destroyed cannot start routines (a message is logged and nothing runs); a disabled
  // component can, and disabling it does not stop them.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  // True for components that take pointer events (buttons and the like): a press goes to
  // the nearest such object from the widget or collider under the pointer upwards.
  virtual bool WantsPointerEvents() const { return false; }

  // The per-frame hooks a type overrides, worked out when it is added to an object.
  enum Hook : uint8_t { kStart = 1, kFixedUpdate = 2, kUpdate = 4, kLateUpdate = 8 };
  template <class T>
  static constexpr uint8_t HooksOf();

 protected:
  // In a constructor: the component is listed in the engine's list of T while it is enabled
  // (Engine::Enabled<T>()). One list per component; the most derived constructor decides.
  template <class T>
  void ListIn() {
    registry_ = static_cast<int16_t>(RegistryIdOf<T>());
  }

 private:
  friend class Engine;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  int64_t faultFrame_ = -1;  // the frame in which a hook last threw
  uint32_t registrySlot_ = 0;
  int16_t registry_ = -1;
  uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // OnEnable called and OnDisable not yet
  bool destroyed_ = false;
};

namespace detail {
// True unless T's hook is Component's own; an override that cannot be named from here
// (private) counts as one.
template <class T, class M>
constexpr bool Overrides(M T::*) {
  return !std::is_same_v<T, Component>;
}
}  // namespace detail

template <class T>
constexpr uint8_t Component::HooksOf() {
  uint8_t h = 0;
  if constexpr (!requires { requires !detail::Overrides(&T::Start); }) h |= kStart;
  if constexpr (!requires { requires !detail::Overrides(&T::FixedUpdate); }) h |= kFixedUpdate;
  if constexpr (!requires { requires !detail::Overrides(&T::Update); }) h |= kUpdate;
  if constexpr (!requires { requires !detail::Overrides(&T::LateUpdate); }) h |= kLateUpdate;
  return h;
}

}  // namespace engine
