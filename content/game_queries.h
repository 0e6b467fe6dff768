#pragma once
// Typed questions about the running game, for the trace, the autoplay bot and whole-game
// tests, so that none of them looks objects up by name. Each answers from the live scenes at
// the moment it is asked; what is not there (no level loaded, no robber) is an empty answer.
#include <optional>
#include <string>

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

class GameQueries {
 public:
  explicit GameQueries(const engine::Engine& engine);
  explicit GameQueries(GameHost& host);

  // ---- scenes
  SceneInPlay Play() const;

  // ---- the chase (while a level is loaded)
  std::optional<glm::vec3> RobberPosition() const;
  // Add here what the bot and the trace read of the chase: the robber's health, the police
  // cars, the energy, the shown panels and the action buttons.

 private:
  const engine::Scene* PlaySceneObject() const;

  const engine::Engine& engine_;
};

}  // namespace pursuit
