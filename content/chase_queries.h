#pragma once
// Typed questions about the game as the player would see it, for the trace and the bot:
// the robber, the police on the road, the energy, the shown panels, and where on the
// screen each control the bot may press lies while it is shown.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace pursuit::content {

struct RobberView {
  glm::vec3 position{0.0f};
  float health = 0;
};

std::optional<RobberView> Robber();  // while a level's robber lives
int CopsAlive();                     // police cars with health on the road
std::optional<float> Energy();       // while the meter is shown
std::vector<std::string> ShownPanels();  // among "win", "continue", "lose", in that order

enum class Control {
  Play,             // the hub's play button
  ActionButton0,    // the four action buttons
  ActionButton1,
  ActionButton2,
  ActionButton3,
  WinNext,          // the win panel's go-on button
  WinNoThanks,
  WinTriple,
  Continue,         // the continue panel's offer
  ContinueNoThanks,
  ToHub,            // the lose panel's button
  AdClose,          // the advertisement's close control
};

// The screen point (pixels) at the centre of the control while it is shown, else nothing.
std::optional<glm::vec2> ControlAt(Control control);
// The action button's look: shown active (its normal colour, not the inactive one).
bool ActionButtonLooksActive(int index);
// The police counter as it reads: (count, limit).
std::optional<std::pair<int, int>> PoliceCounter();

}  // namespace pursuit::content
