// Frame cost of the engine itself, and start-up to the first headless frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/game_host.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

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

}  // namespace
