// The navigation mesh of a town, a path across it, and a point along a Bezier path.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/paths/bezier_path.h"
#include "tests/engine/navigation/road_geometry.h"

namespace {

using engine::test::RoadGrid;

// 6 x 6 blocks of 80 m with 10 m roads: 550 m square, the size of a large level.
const engine::test::Roads& Town() {
  static const engine::test::Roads town = RoadGrid(6, 80, 10);
  return town;
}

// Argument: build threads (0: one per core, the default; 1: the cost on one core).
void BM_NavMeshBuildTown(benchmark::State& state) {
  const auto& town = Town();
  engine::NavMeshSettings settings;
  settings.buildThreads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto built = engine::NavMesh::Build(town.vertices, town.indices, settings);
    if (!built) state.SkipWithError(built.message.c_str());
    benchmark::DoNotOptimize(built.mesh.get());
  }
}
BENCHMARK(BM_NavMeshBuildTown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same mesh loaded from its saved bytes, as a level loads its baked mesh.
void BM_NavMeshLoadSaved(benchmark::State& state) {
  const auto& town = Town();
  const engine::NavMeshSettings settings;
  const auto built = engine::NavMesh::Build(town.vertices, town.indices, settings);
  if (!built) {
    state.SkipWithError(built.message.c_str());
    return;
  }
  const std::vector<unsigned char> saved =
      built.mesh->Save(engine::NavMesh::InputKey(town.vertices, town.indices, settings));
  for (auto _ : state) {
    auto loaded = engine::NavMesh::Load(saved, engine::NavMesh::InputKey(town.vertices, town.indices, settings));
    if (!loaded) state.SkipWithError(loaded.message.c_str());
    benchmark::DoNotOptimize(loaded.mesh.get());
  }
  state.counters["bytes"] = static_cast<double>(saved.size());
}
BENCHMARK(BM_NavMeshLoadSaved)->Unit(benchmark::kMillisecond);

// One path query over and over on the town's mesh.
void PathQuery(benchmark::State& state, glm::vec3 from, glm::vec3 to) {
  const auto built = engine::NavMesh::Build(Town().vertices, Town().indices);
  if (!built) {
    state.SkipWithError(built.message.c_str());
    return;
  }
  engine::NavPath path;
  for (auto _ : state) {
    built.mesh->FindPath(from, to, path);
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
  state.counters["polys"] = built.mesh->polyCount();
}

// Corner to corner of the town, the longest query a chase makes.
void BM_NavMeshPathAcrossTown(benchmark::State& state) { PathQuery(state, {5, 0, 5}, {545, 0, 545}); }
BENCHMARK(BM_NavMeshPathAcrossTown)->Unit(benchmark::kMicrosecond);

// Two blocks along and one across: the length of a police car's usual re-plan.
void BM_NavMeshPathTwoBlocks(benchmark::State& state) { PathQuery(state, {185, 0, 275}, {5, 0, 185}); }
BENCHMARK(BM_NavMeshPathTwoBlocks)->Unit(benchmark::kMicrosecond);

// A traffic car's lookup on a 12-anchor loop, as it drives on every frame.
void BM_BezierPointAtDistance(benchmark::State& state) {
  engine::Engine e;
  std::vector<glm::vec3> anchors;
  for (int i = 0; i < 12; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 12;
    anchors.push_back({60 * std::cos(a), 0, 40 * std::sin(a)});
  }
  auto& path = e.CreateObject("loop").AddComponent<engine::BezierPath>(anchors, true);
  float d = 0;
  for (auto _ : state) {
    d += 0.37f;
    benchmark::DoNotOptimize(path.GetPointAtDistance(d));
  }
}
BENCHMARK(BM_BezierPointAtDistance);

}  // namespace
