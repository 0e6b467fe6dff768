#pragma once
// A headless engine with a physics world and the game's scenes registered, to load one
// level or the hub on its own and look at what its builder made.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/levels.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "game/record/data.h"
#include "game/util/game_layers.h"

namespace pursuit::testing {

class TownSceneTest : public ::testing::Test {
 protected:
  TownSceneTest() {
    engine::Layers::Reset();
    engine::Physics::ResetLayerCollisions();
    engine::log::SetStderr(false);
    engine::KeyValueStore::SetCurrent(store.get());
    SLS::Reset();
    content::RegisterScenes(scenes);
  }
  ~TownSceneTest() override {
    SLS::Reset();
    engine::KeyValueStore::SetCurrent(nullptr);
    content::ClearLevelFileOverrides();
    engine::Layers::Reset();
    engine::log::SetStderr(true);
  }

  // Loads the scene next to nothing else and runs one frame, so its colliders are in the
  // world; null when it failed to build.
  engine::Scene* Load(int buildIndex) {
    scenes.LoadScene(buildIndex, engine::LoadSceneMode::Additive);
    engine.Frame(1.0f / 40);
    return scenes.GetSceneByBuildIndex(buildIndex);
  }
  void Unload(int buildIndex) {
    scenes.UnloadScene(buildIndex);
    engine.Frame(1.0f / 40);
  }

  // The road (or whatever is on the layer) under a point, seen from 5 m above.
  static bool Under(glm::vec2 p, int layer, engine::RaycastHit* hit = nullptr) {
    engine::RaycastHit h;
    bool found = engine::Physics::Raycast({p.x, 5, p.y}, {0, -1, 0}, h, 10, GameLayers::Mask(layer));
    if (hit) *hit = h;
    return found;
  }

  engine::log::MemorySink logs;
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::OpenInMemory();
  engine::Engine engine;
  engine::PhysicsWorld physics{engine};
  engine::SceneManager scenes{engine};
};

}  // namespace pursuit::testing
