#pragma once
// Pointer presses on colliders: the wiring between the UI dispatcher, the main camera and
// the physics world, kept out of all three so that none of them knows the others.
#include <glm/vec2.hpp>

namespace engine {

class SceneObject;
class UiEvents;

// From now on, presses where no UI is hit go to the collider under the pointer, seen from
// the main camera through the current physics world, so its object's components get the
// pointer hooks.
void HandleColliderPresses(UiEvents& ui);
// The object of the collider under a screen point, from the main camera; null if none.
SceneObject* PickObject(glm::vec2 screenPos);

}  // namespace engine
