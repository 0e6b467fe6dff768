#pragma once
// Questions about the support units as the player sees them, for the trace and the bot:
// which units are out, and where on the screen the aim overlay and the roadblock window
// may be pressed.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace pursuit::content {

// "helicopter <state>", "tank", "rocket", "roadblocks <count>", "aim" while the overlay is
// open; empty outside a level.
std::vector<std::string> UnitsAlive();
// The helicopter's state as UnitsAlive names it ("hide", "goaway", ...), empty without one;
// cheap enough to ask every frame.
std::string HelicopterState();

struct AimView {
  glm::vec2 reticle{0.0f};  // screen pixels
  glm::vec2 robber{0.0f};   // the robber's place on the screen
  bool rocket = false;      // the overlay launches the rocket
};
// While the aim overlay is open and not yet fired.
std::optional<AimView> Aim();
// Whether the rocket could be launched now (none made yet counts as ready).
bool RocketReady();

// While the roadblock window is open with placements left: up to `count` screen points on
// the road ahead of the robber, around the window's centre and inside its radius.
std::vector<glm::vec2> RoadblockSpots();

}  // namespace pursuit::content
