#pragma once
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {

// Named buttons over the current Pointer. PrimaryButton ("Fire1") is the primary pointer;
// other names are never pressed. Without a Pointer everything reads as released.
class Input {
 public:
  static constexpr std::string_view PrimaryButton = "Fire1";

  static bool GetButtonDown(std::string_view name);  // pressed this frame
  static bool GetButton(std::string_view name);      // held now
  static bool GetButtonUp(std::string_view name);    // released this frame
  // Screen pixels, origin bottom left; z is always 0.
  static glm::vec3 mousePosition();
};

}  // namespace engine
