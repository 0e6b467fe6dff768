/*
 * Picks the scene being played from the engine's list and answers from it what is played and where
 * the robber is.
 */
#include "content/host/game_queries.h"

#include "content/host/game_host.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/vehicle/car_controller.h"

namespace pursuit {

// Here host_ stays null, so questions that need the host answer as if no advertisement were
// showing.
GameQueries::GameQueries(const engine::Engine& engine) : engine_(engine) {}

GameQueries::GameQueries(GameHost& host) : engine_(host.engine()), host_(&host) {}

const engine::Scene* GameQueries::PlaySceneObject() const {
  const auto& all = engine_.scenes();
  // Backwards, because the newer scene stands later: with main, hub and level loaded, the level is
  // found first.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    SceneKind kind = KindOfScene((*it)->buildIndex());
    if ((*it)->isLoaded() && (kind == SceneKind::Level || kind == SceneKind::Hub)) return it->get();
  }
  return nullptr;
}

SceneInPlay GameQueries::Play() const {
  const engine::Scene* scene = PlaySceneObject();
  if (!scene) return {};
  return {KindOfScene(scene->buildIndex()), LevelOfScene(scene->buildIndex()), scene->name()};
}

std::optional<glm::vec3> GameQueries::RobberPosition() const {
  const engine::Scene* scene = PlaySceneObject();
  // PlaySceneObject returns the hub too, which must be turned away here.
  if (!scene || KindOfScene(scene->buildIndex()) != SceneKind::Level) return std::nullopt;
  // The level's one car tagged as the robber; the registry of live vehicles takes this over.
  for (const auto& root : scene->roots())
    if (!root->destroyed() && root->CompareTag("Player") && root->GetComponent<engine::CarController>())
      return root->transform().position();
  return std::nullopt;
}

}  // namespace pursuit
