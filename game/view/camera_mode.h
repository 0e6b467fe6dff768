#pragma once

namespace pursuit {

// Default follows the robber; Rocket follows the rocket and looks at the robber; Robber
// trails the robber, looks at it, then returns to Default.
enum class CameraMode { Default = 0, Rocket = 1, Robber = 2 };

}  // namespace pursuit
