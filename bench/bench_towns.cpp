// Level towns: reading and laying out a level file, the navigation mesh of its roads, and
// the whole level scene built into a headless engine with its physics world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/levels.h"
#include "content/scenes.h"
#include "content/town/level_file.h"
#include "content/town/robber_route.h"
#include "content/town/town_nav_mesh.h"
#include "content/vehicles/car_template.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/vehicle/ai_driver.h"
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

// The mesh as the level builder would make it without its baked one (the town's cell and
// tile size). Arguments: the level, and the build threads (0: one per core, the default;
// 1: one core).
void BM_TownNavMesh(benchmark::State& state) {
  const auto& town = pursuit::content::Level(static_cast<int>(state.range(0))).town;
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  town.roads.Triangles(vertices, indices);
  engine::NavMeshSettings settings = pursuit::content::NavMeshSettingsFor(town);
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

// Times a scene's load and its first frame, the unload left out of the time, and counts the
// objects then in the engine.
void TimeSceneLoads(benchmark::State& state, engine::Engine& e, engine::SceneManager& scenes, int index) {
  size_t objects = 0;
  for (auto _ : state) {
    scenes.LoadScene(index, engine::LoadSceneMode::Additive);
    e.Frame(1.0f / 40);
    objects = e.objectCount();
    state.PauseTiming();
    scenes.UnloadScene(index);
    e.Frame(1.0f / 40);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}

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
    TimeSceneLoads(state, e, scenes, level);
  }
  pursuit::SLS::Reset();
  engine::KeyValueStore::SetCurrent(nullptr);
  engine::Layers::Reset();
  engine::log::SetStderr(true);
}
BENCHMARK(BM_LevelSceneBuild)->Arg(1)->Arg(7)->Arg(11)->Arg(kLargest)->Unit(benchmark::kMillisecond)->UseRealTime();

// A steady frame of a level with its robber on its route and police cars chasing it, each
// the plain car with its driver, started at the robber's waypoints. Arguments: the level and
// the chasing cars; the difference between two counts is what a chasing car costs a frame.
void BM_LevelChaseFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const int chasers = static_cast<int>(state.range(1));
  engine::log::SetStderr(false);
  auto store = engine::KeyValueStore::OpenInMemory();
  engine::KeyValueStore::SetCurrent(store.get());
  pursuit::SLS::Reset();
  {
    engine::Engine e;
    engine::PhysicsWorld physics(e);
    engine::SceneManager scenes(e);
    pursuit::content::RegisterScenes(scenes);
    scenes.LoadScene(level, engine::LoadSceneMode::Additive);
    e.Frame(1.0f / 40);
    const auto* route = e.FindObjectOfType<pursuit::RobberRoute>();
    engine::AIDriver* robber = nullptr;
    for (engine::AIDriver* d : e.FindObjectsOfType<engine::AIDriver>())
      if (d->object().name == "Robber") robber = d;
    if (!route || !robber || route->waypoints.empty()) {
      state.SkipWithError("the level has no robber");
    } else {
      std::vector<engine::AIDriver*> cops;
      for (int i = 0; i < chasers; ++i) {
        engine::Engine::BuildScope scope(e);
        engine::SceneObject& car =
            pursuit::content::BuildCar(robber->object().scene(), nullptr, {0.1f, 0.2f, 0.8f, 1});
        car.name = "Cop" + std::to_string(i);
        const glm::vec3 at = route->waypoints[static_cast<size_t>(i) % route->waypoints.size()];
        car.transform().SetPosition(at + glm::vec3(0, 0.2f, 0));
        cops.push_back(car.GetComponent<engine::AIDriver>());
      }
      e.Frame(1.0f / 40);
      for (engine::AIDriver* d : cops) d->Chase(robber->object());
      for (int i = 0; i < 80; ++i) e.Frame(1.0f / 40);  // under way
      int64_t raysBefore = 0, rays = 0;
      for (engine::AIDriver* d : cops) raysBefore += d->courseRays();
      for (auto _ : state) e.Frame(1.0f / 40);
      for (engine::AIDriver* d : cops) rays += d->courseRays();
      const double steps = static_cast<double>(state.iterations()) * (1.0 / 40) / 0.02;
      state.counters["rays_per_step"] = static_cast<double>(rays - raysBefore) / steps;
    }
  }
  pursuit::SLS::Reset();
  engine::KeyValueStore::SetCurrent(nullptr);
  engine::Layers::Reset();
  engine::log::SetStderr(true);
}
BENCHMARK(BM_LevelChaseFrame)
    ->ArgsProduct({{kLargest}, {0, 1, 4, 14}})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A hub visit's start as the game makes it, beside a loaded main scene: the hub's builder
// (town, stage buildings, prison, people, prisoners, screens), its objects waking and their
// first frame; then the unload.
void BM_HubSceneStart(benchmark::State& state) {
  engine::log::SetStderr(false);
  auto store = engine::KeyValueStore::OpenInMemory();
  engine::KeyValueStore::SetCurrent(store.get());
  pursuit::SLS::Reset();
  pursuit::SLS::Data().Level.SetValue(12);  // a full prison
  {
    engine::Engine e;
    engine::PhysicsWorld physics(e);
    engine::SceneManager scenes(e);
    pursuit::content::RegisterScenes(scenes);
    scenes.LoadScene(pursuit::content::MainSceneIndex, engine::LoadSceneMode::Additive);
    e.Frame(1.0f / 40);
    TimeSceneLoads(state, e, scenes, pursuit::content::HubSceneIndex);
  }
  pursuit::SLS::Reset();
  engine::KeyValueStore::SetCurrent(nullptr);
  engine::Layers::Reset();
  engine::log::SetStderr(true);
}
BENCHMARK(BM_HubSceneStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
