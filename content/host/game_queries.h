#pragma once
// Typed questions about the running game, for the trace, the autoplay bot and whole-game
// tests, so that none of them looks objects up by name. Each answers from the live scenes at
// the moment it is asked; what is not there (no level loaded, no robber) is an empty answer.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/core/scene_kind.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace pursuit {

class GameHost;

// The loaded level or hub. While a level replaces the hub both are loaded for a frame; the
// newer one counts.
struct SceneInPlay {
  SceneKind kind = SceneKind::None;  // None while only the main scene is loaded
  int level = 0;                     // the level number while a level is loaded, else 0
  std::string name;                  // "" while only the main scene is loaded
};

struct RobberView {
  glm::vec3 position{0.0f};
  float health = 0;
};

// The controls the bot may press.
enum class Control {
  Play,  // the hub's play button
  ActionButton0,
  ActionButton1,
  ActionButton2,
  ActionButton3,
  WinNext,  // the win panel's go-on button
  WinNoThanks,
  WinTriple,
  Continue,  // the continue panel's offer
  ContinueNoThanks,
  ToHub,    // the lose panel's button
  AdClose,  // the advertisement's close control, once it may close
  TutorHand,  // where the tutorial's hand points, while it points
};

class GameQueries {
 public:
  explicit GameQueries(const engine::Engine& engine);
  explicit GameQueries(GameHost& host);

  // ---- scenes
  SceneInPlay Play() const;

  // ---- the chase (while a level is loaded)
  std::optional<glm::vec3> RobberPosition() const;
  std::optional<RobberView> Robber() const;  // the registered robber, while it lives
  int CopsAlive() const;                     // police cars with health on the road
  std::optional<float> Energy() const;       // while the meter is shown
  std::vector<std::string> ShownPanels() const;  // among "win", "continue", "lose", in that order

  // ---- what the screen shows
  // The screen point (pixels) at the centre of the control while it is shown, else nothing.
  std::optional<glm::vec2> ControlAt(Control control) const;
  // The action button looks active: its normal colour, not the inactive one.
  bool ActionButtonLooksActive(int index) const;
  // The police counter as it reads: (count, limit).
  std::optional<std::pair<int, int>> PoliceCounter() const;
  bool RewardedReady() const;
  bool AdShowing() const;  // an advertisement covers the game

  // ---- the tutorial
  // Where the tutorial's hand points (screen pixels) while it is on the screen.
  std::optional<glm::vec2> TutorHandAt() const;
  bool TutorFadeShown() const;
  bool TutorialDone() const;  // the record says the first-level tutorial is finished
  // The action button whose column holds the screen point x, if any.
  std::optional<int> ActionButtonUnder(float x) const;

 private:
  const engine::Scene* PlaySceneObject() const;

  const engine::Engine& engine_;
  GameHost* host_ = nullptr;  // for the advertisement's overlay
};

}  // namespace pursuit
