#pragma once
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect.h"

namespace engine {

class Engine;
class Canvas;
class Pointer;
struct PointerEvent;

// Routes the pointer's events to the UI in the input phase, after the pointer is sampled
// (FrameStep::PointerDispatch), in order.
//  - Down: the topmost raycast-target graphic under the pointer is hit (canvases by
//    sortingOrder, then scene order; within a canvas the later in depth-first order). The
//    press goes to the nearest object from it upwards with a component that wants pointer
//    events; all components of that object get OnPointerDown. The hit graphic blocks what
//    lies beneath even when nothing takes the press.
//  - Move while pressed: OnPointerDrag to the pressed object.
//  - Up: OnPointerUp to it, then OnPointerClick if the press would still go to it.
// An object destroyed or deactivated since the press gets nothing more.
class UiEvents {
 public:
  UiEvents(Engine& engine, Pointer& pointer);
  // The enabled canvases bottom to top: the order they are drawn in and the reverse of the
  // order they take hits in.
  static void CanvasesInOrder(const Engine& engine, std::vector<Canvas*>& out);
  ~UiEvents();
  UiEvents(const UiEvents&) = delete;
  UiEvents& operator=(const UiEvents&) = delete;

  // The dispatcher of this process, or null.
  static UiEvents* Current();

  // The object of the topmost graphic under the point (screen pixels), or null.
  SceneObject* Raycast(glm::vec2 screenPos) const;
  bool IsPointerOverUi(glm::vec2 screenPos) const { return Raycast(screenPos) != nullptr; }
  bool IsPointerOverUi() const;  // at the pointer's position

  // Asked where no graphic is hit, so objects in the world (colliders under a camera) can
  // take presses the same way.
  using WorldRaycaster = std::function<SceneObject*(glm::vec2 screenPos)>;
  void SetWorldRaycaster(WorldRaycaster raycaster) { world_ = std::move(raycaster); }

  // The object that took the current press, or null.
  SceneObject* pressed() const { return pressed_.Get(); }

 private:
  void Dispatch();
  void Down(const PointerEvent& e);
  void Drag(const PointerEvent& e);
  void Up(const PointerEvent& e);
  SceneObject* TargetAt(glm::vec2 screenPos) const;
  void Send(SceneObject& target, void (Component::*hook)(const PointerEvent&), const char* name,
            const PointerEvent& e);

  Engine& engine_;
  Pointer& pointer_;
  Ref<SceneObject> pressed_;
  WorldRaycaster world_;
  Subscription dispatch_;
  // Buffers kept for their capacity; a hit test and a dispatch allocate nothing once warm.
  mutable std::vector<Canvas*> canvases_;
  mutable std::vector<Rect> worlds_;  // by node of the canvas hit-tested, canvas units
  std::vector<PointerEvent> events_;
  std::vector<Ref<Component>> receivers_;
};

}  // namespace engine
