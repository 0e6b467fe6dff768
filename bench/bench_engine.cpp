// Frame cost of the engine itself, and start-up to the first headless frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/host/game_host.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/record/data.h"

namespace {

class Spinner : public engine::Component {
 public:
  void Update() override {
    angle += 0.01f;
    benchmark::DoNotOptimize(angle);
  }
  float angle = 0;
};

void BM_FrameWithActiveObjects(benchmark::State& state) {
  engine::Engine e;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) e.CreateObject("o").AddComponent<Spinner>();
  e.Frame(1.0f / 40);  // Start runs once, outside the measurement
  for (auto _ : state) e.Frame(1.0f / 40);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithActiveObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A town's worth of components without per-frame hooks (renderers, colliders) around a few
// that update: the frame should cost what the few cost.
class Idle : public engine::Component {};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  engine::Engine e;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& o = e.CreateObject("prop");
    o.AddComponent<Idle>();
    if (i % 300 == 0) o.AddComponent<Spinner>();
  }
  e.Frame(1.0f / 40);
  for (auto _ : state) e.Frame(1.0f / 40);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Start-up to the first frame: the store opened (and on a first run filled with the
// defaults), the main scene built and the first scene requested.
void BM_StartupToFirstFrame(benchmark::State& state) {
  const bool onDisk = state.range(0) != 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pursuit-bench-startup";
  engine::log::SetStderr(false);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
    pursuit::GameHost host({onDisk ? dir : std::filesystem::path()});
    host.Start();
    host.Frame(1.0f / 40);
    benchmark::DoNotOptimize(host.scenes().HasPendingLoads());
  }
  engine::log::SetStderr(true);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstFrame)->ArgName("disk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A steady frame of a level as the game runs it: the host, the level loaded and a few
// seconds driven, then one frame per iteration. Argument: the level.
void BM_LevelSteadyFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  engine::log::SetStderr(false);
  {
    pursuit::GameOptions options;
    options.startLevel = level;
    pursuit::GameHost host(options);
    // Past the tutorial, whose first step would freeze the level at 2 s.
    pursuit::SLS::Data().TutorDone.SetValue(1);
    pursuit::SLS::Data().TimerLoseTutorDone.SetValue(1);
    host.Start();
    const std::string scene = "Level" + std::to_string(level);
    for (int i = 0; i < 400 && host.PlayScene() != scene; ++i) host.Frame(1.0f / 40);
    if (host.PlayScene() != scene) state.SkipWithError("the level did not load");
    for (int i = 0; i < 80; ++i) host.Frame(1.0f / 40);
    for (auto _ : state) host.Frame(1.0f / 40);
    state.counters["objects"] = static_cast<double>(host.engine().objectCount());
  }
  engine::log::SetStderr(true);
}
BENCHMARK(BM_LevelSteadyFrame)->Arg(1)->Arg(12)->Iterations(2000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace
