// Level towns: reading and laying out a level file, the navigation mesh of its roads, and
// the whole level scene built into a headless engine with its physics world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/levels.h"
#include "content/scenes.h"
#include "content/town/level_file.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "game/record/data.h"

namespace {

constexpr int kLargest = pursuit::content::LevelsCount;  // the metropolis: the longest roads

// Argument: the level.
void BM_TownParseAndLayout(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const std::string name = pursuit::content::LevelFileName(level);
  const std::string_view text = *pursuit::content::LevelFileText(name);
  for (auto _ : state) {
    auto parsed = pursuit::content::ParseLevel(text, name);
    if (!parsed) state.SkipWithError(parsed.error.c_str());
    benchmark::DoNotOptimize(parsed.value);
  }
}
BENCHMARK(BM_TownParseAndLayout)->Arg(1)->Arg(kLargest)->Unit(benchmark::kMillisecond);

// The mesh as the level builder makes it (the town's cell and tile size). Arguments: the
// level, and the build threads (0: one per core, the default; 1: one core).
void BM_TownNavMesh(benchmark::State& state) {
  const auto& town = pursuit::content::Level(static_cast<int>(state.range(0))).town;
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  town.roads.Triangles(vertices, indices);
  engine::NavMeshSettings settings;
  const float agentRadius = settings.agentRadius();
  settings.cellSize = town.navCellSize;
  settings.walkableRadius = static_cast<int>(std::ceil(agentRadius / town.navCellSize - 1e-3f));
  settings.tileSize = town.navTileSize;
  settings.buildThreads = static_cast<int>(state.range(1));
  for (auto _ : state) {
    auto built = engine::NavMesh::Build(vertices, indices, settings);
    if (!built) state.SkipWithError(built.message.c_str());
    benchmark::DoNotOptimize(built.mesh.get());
  }
  state.counters["road_km"] = town.roads.totalLength() / 1000;
}
BENCHMARK(BM_TownNavMesh)
    ->ArgsProduct({benchmark::CreateDenseRange(1, kLargest, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A level load as the game makes it, minus the file (read once and kept): the builder
// (town objects, road collider, navigation mesh), then the objects waking into the physics
// world, then the unload. Argument: the level.
void BM_LevelSceneBuild(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  engine::log::SetStderr(false);
  auto store = engine::KeyValueStore::OpenInMemory();
  engine::KeyValueStore::SetCurrent(store.get());
  pursuit::SLS::Reset();
  {
    engine::Engine e;
    engine::PhysicsWorld physics(e);
    engine::SceneManager scenes(e);
    pursuit::content::RegisterScenes(scenes);
    if (!pursuit::content::LevelFile(level)) state.SkipWithError(pursuit::content::LevelFile(level).error.c_str());
    size_t objects = 0;
    for (auto _ : state) {
      scenes.LoadScene(level, engine::LoadSceneMode::Additive);
      e.Frame(1.0f / 40);
      objects = e.objectCount();
      state.PauseTiming();
      scenes.UnloadScene(level);
      e.Frame(1.0f / 40);
      state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
  }
  pursuit::SLS::Reset();
  engine::KeyValueStore::SetCurrent(nullptr);
  engine::Layers::Reset();
  engine::log::SetStderr(true);
}
BENCHMARK(BM_LevelSceneBuild)->Arg(1)->Arg(kLargest)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
