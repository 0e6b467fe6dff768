/*
 * Answers named-button queries and the mouse position by reading what the current Pointer sampled
 * for this frame; a null from the name check or a missing Pointer turns into false or a zero
 * vector.
 */
#include "engine/input/input.h"

#include "engine/input/pointer.h"

namespace engine {
namespace {
const Pointer* Primary(std::string_view name) { return name == Input::PrimaryButton ? Pointer::Current() : nullptr; }
}  // namespace

bool Input::GetButtonDown(std::string_view name) {
  const Pointer* p = Primary(name);
  return p && p->pressedThisFrame();
}

bool Input::GetButton(std::string_view name) {
  const Pointer* p = Primary(name);
  return p && p->held();
}

bool Input::GetButtonUp(std::string_view name) {
  const Pointer* p = Primary(name);
  return p && p->releasedThisFrame();
}

glm::vec3 Input::mousePosition() {
  const Pointer* p = Pointer::Current();
  return p ? glm::vec3(p->position(), 0.0f) : glm::vec3(0.0f);
}

}  // namespace engine
