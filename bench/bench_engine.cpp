// Frame cost of the engine itself, and start-up to the first headless frame.
#include <benchmark/benchmark.h>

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

// The main scene built and the first scene requested, on an in-memory store.
void BM_StartupToFirstFrame(benchmark::State& state) {
  engine::log::SetStderr(false);
  for (auto _ : state) {
    pursuit::GameHost host({});
    host.Start();
    host.Frame(1.0f / 40);
    benchmark::DoNotOptimize(host.scenes().HasPendingLoads());
  }
  engine::log::SetStderr(true);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
