// The whole game in a chase: a frame of the biggest level with four police cars ramming a
// fleeing robber, and the bot's whole chase against the clock on every level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/autoplay.h"
#include "content/host/game_host.h"
#include "content/host/game_queries.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/actions/buttons.h"
#include "game/core/main_script.h"
#include "game/record/data.h"
#include "game/vehicles/police_car.h"
#include "game/vehicles/robber_car.h"

namespace {

constexpr float kFrame = 1.0f / 40;

pursuit::GameOptions Options(int level) {
  pursuit::GameOptions o;
  o.startLevel = level;
  o.ads = engine::AdMode::Instant;
  return o;
}

// A steady frame of level 12 with four police cars at the robber's heels: nobody may win,
// so the robber cannot be hurt and the police neither fall behind nor break. Argument: 1
// with the town's street life, 0 with it cleared away.
void BM_ChaseFrameLevel12(benchmark::State& state) {
  engine::log::SetStderr(false);
  {
    pursuit::GameHost host(Options(12));
    pursuit::SLS::Data().TutorDone.SetValue(1);
    host.Start();
    for (int i = 0; i < 40; ++i) host.Frame(kFrame);
    if (state.range(0) == 0)
      if (engine::Scene* level = host.scenes().GetSceneByBuildIndex(12))
        for (const auto& root : level->roots())
          if (root->name == "Street") host.engine().Destroy(*root);
    pursuit::RobberCar* robber = pursuit::Car::Robber.Get();
    pursuit::MainScript* main = pursuit::MainScript::Instance();
    if (!robber || !main || !main->Buttons) {
      state.SkipWithError("no chase");
    } else {
      robber->MaxHealth = robber->Health = 1e9f;
      robber->posUpdateTimer = 1e6f;
      robber->DamageOut = 0;
      for (int i = 0; i < 4; ++i) {
        main->Buttons->SpawnCop(0, main->Buttons->GetSpawnPos());
        host.Frame(kFrame);
      }
      for (int i = 0; i < pursuit::Car::MaxCopsCount; ++i)
        if (pursuit::PoliceCar* cop = pursuit::Car::Cops[i].Get()) cop->maxDistance = 1e6f, cop->damageOnCollisionMult = 0;
      for (int i = 0; i < 200; ++i) host.Frame(kFrame);  // ramming
      for (auto _ : state) host.Frame(kFrame);
      state.counters["cops"] = pursuit::GameQueries(host).CopsAlive();
    }
  }
  engine::log::SetStderr(true);
}
BENCHMARK(BM_ChaseFrameLevel12)->ArgName("street")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the bot's chase runs at headless, as `pursuit --headless --autoplay --level N --seconds
// 120` does it: from start-up to 120 s of game time with the bot playing from level N (and on
// through the hub and the next levels as it wins). The counter is game time over wall time.
// Arguments: the level, and whether the record is past the tutorial (0: a fresh record, whose
// first level the tutorial freezes for its lessons).
void BM_BotChase120s(benchmark::State& state) {
  engine::log::SetStderr(false);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pursuit-bench-bot";
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
    auto began = std::chrono::steady_clock::now();
    // The program's own options: its store on disk, advertisements that run their seconds.
    pursuit::GameOptions options;
    options.dataDir = dir;
    options.startLevel = static_cast<int>(state.range(0));
    pursuit::GameHost host(options);
    if (state.range(1) != 0) pursuit::SLS::Data().TutorDone.SetValue(1);
    pursuit::app::Autoplay bot(pursuit::app::AutoplayMode::Win);
    host.Start();
    for (int i = 0; i < 120 * 40; ++i) {
      bot.BeforeFrame(host);
      host.Frame(kFrame);
    }
    host.Quit();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  std::filesystem::remove_all(dir);
  state.counters["x_real_time"] = 120.0 * static_cast<double>(state.iterations()) / wall;
  engine::log::SetStderr(true);
}
BENCHMARK(BM_BotChase120s)
    ->ArgNames({"level", "past_tutorial"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 12, 1), {1}})
    ->Args({12, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
