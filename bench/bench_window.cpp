// The window's frame on the machine's GL (llvmpipe under Xvfb or SDL's offscreen driver):
// one game frame plus drawing it, for the hub, a small town and the largest with the heaviest
// chase a player meets there (every unit out, the street's life on), at a phone's 540×960
// and at 1080×1920. Counters: draw calls and triangles of the frame. The UI alone has its own
// case. Run it alone, pinned to one core (taskset) for a phone's figures: llvmpipe takes every
// core it is given.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

#include "bench/heaviest_chase.h"
#include "content/host/game_host.h"
#include "content/meshes/meshes.h"
#include "content/palette.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "frontend/renderer.h"
#include "frontend/ui_renderer.h"
#include "frontend/window.h"
#include "game/record/data.h"
#include "game/vehicles/car.h"

namespace {

constexpr float kFrame = 1.0f / 40;

// A hidden portrait window of one size with its own context and renderer.
struct Gl {
  std::unique_ptr<frontend::Window> window;
  std::unique_ptr<frontend::Renderer> renderer;
  std::string error;
  explicit Gl(int height) {
    if (!frontend::HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return;
    }
    frontend::WindowOptions o;
    o.size = {height * 9 / 16, height};
    o.hidden = true;
    window = frontend::Window::Open(o, error);
    if (!window) return;
    renderer = std::make_unique<frontend::Renderer>();
    if (!renderer->Init(window->glsl(), error)) renderer.reset();
  }
};

// The window of that height (960 unless given), current, with its renderer; or null with the
// benchmark marked skipped and why.
Gl* ReadyGl(benchmark::State& state, int height = 960) {
  static std::map<int, std::unique_ptr<Gl>> windows;
  std::unique_ptr<Gl>& gl = windows[height];
  if (!gl) gl = std::make_unique<Gl>(height);
  if (!gl->renderer) {
    state.SkipWithError(gl->error.c_str());
    return nullptr;
  }
  gl->window->MakeCurrent();
  return gl.get();
}

frontend::Look BenchLook(int quality) {
  frontend::Look look;
  look.skyTop = pursuit::content::palette::SkyTop;
  look.horizon = pursuit::content::palette::Horizon;
  look.quality = quality;
  return look;
}

constexpr int kHeaviestLevel = 12;

// A level (0: the hub) past its tutorial and the cover's fade-in, with the chase under way;
// in the largest town every unit is out. The log is kept quiet until LetGo.
std::unique_ptr<pursuit::GameHost> RunningLevel(int level, glm::ivec2 screen) {
  engine::log::SetStderr(false);
  pursuit::content::RegisterMeshes();
  pursuit::content::RegisterIcons();
  pursuit::GameOptions options;
  options.startLevel = level;
  auto host = std::make_unique<pursuit::GameHost>(options);
  pursuit::SLS::Data().TutorDone.SetValue(1);
  pursuit::SLS::Data().TimerLoseTutorDone.SetValue(1);
  host->pointer().screenSize = screen;
  host->Start();
  int frame = 0;
  for (; frame < 10 && !pursuit::Car::Robber; ++frame) host->Frame(kFrame);
  pursuit::RobberCar* robber = pursuit::Car::Robber.Get();
  if (level == kHeaviestLevel && robber) bench::KeepTheRobber(*robber);
  for (; frame < 240; ++frame) host->Frame(kFrame);
  if (level == kHeaviestLevel && pursuit::Car::Robber) bench::CallTheUnits(*pursuit::Car::Robber.Get());
  for (; frame < 320; ++frame) host->Frame(kFrame);
  return host;
}

void LetGo(pursuit::GameHost& host) {
  host.Quit();
  engine::log::SetStderr(true);
}

// Arguments: the level (0: the hub), the quality, the window's height (its width 9/16 of it).
void BM_WindowFrame(benchmark::State& state) {
  Gl* ready = ReadyGl(state, static_cast<int>(state.range(2)));
  if (!ready) return;
  Gl& gl = *ready;
  const glm::ivec2 size = gl.window->drawableSize();
  std::unique_ptr<pursuit::GameHost> running = RunningLevel(static_cast<int>(state.range(0)), size);
  pursuit::GameHost& host = *running;
  const frontend::Look look = BenchLook(static_cast<int>(state.range(1)));
  // Mesa compiles its shader variants at their first draws: not part of a frame.
  for (int i = 0; i < 10; ++i) {
    host.Frame(kFrame);
    gl.renderer->Draw(host.engine(), size, look);
    glFinish();
  }
  for (auto _ : state) {
    host.Frame(kFrame);
    gl.renderer->Draw(host.engine(), size, look);
    glFinish();
  }
  state.counters["drawCalls"] = gl.renderer->stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(gl.renderer->stats().triangles);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cops"] = pursuit::Car::CopsCount;
  LetGo(host);
}
BENCHMARK(BM_WindowFrame)
    ->ArgNames({"level", "quality", "height"})
    ->ArgsProduct({{0, 2, kHeaviestLevel}, {0, 1}, {960, 1920}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

namespace {
// What llvmpipe costs for nothing: a clear of the frame and the wait for it. Argument: the
// window's height.
void BM_WindowClearOnly(benchmark::State& state) {
  if (!ReadyGl(state, static_cast<int>(state.range(0)))) return;
  for (auto _ : state) {
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }
}
BENCHMARK(BM_WindowClearOnly)->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

namespace {
// A start from the hub into a level in a window of its own (so no shader has been drawn with
// before in its GL context), each frame timed with its drawing: the slowest frame of the
// start-up into the hub, and of the level's start, from the press on START through the cover
// fading in and out to the chase under way. Run it with MESA_SHADER_CACHE_DISABLE=true for a
// first launch, when no compiled shader is kept on disk.
void BM_WindowLevelStart(benchmark::State& state) {
  if (!frontend::HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  frontend::WindowOptions o;
  o.hidden = true;
  std::unique_ptr<frontend::Window> window = frontend::Window::Open(o, error);
  frontend::Renderer renderer;
  if (!window || !renderer.Init(window->glsl(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const glm::ivec2 size = window->drawableSize();
  const frontend::Look look = BenchLook(static_cast<int>(state.range(0)));
  engine::log::SetStderr(false);
  pursuit::content::RegisterMeshes();
  pursuit::content::RegisterIcons();
  pursuit::GameHost host{pursuit::GameOptions{}};
  pursuit::SLS::Data().TutorDone.SetValue(1);
  pursuit::SLS::Data().TimerLoseTutorDone.SetValue(1);
  host.pointer().screenSize = size;
  // The slowest of n frames, in milliseconds; stop(frame) may end them early.
  auto slowest = [&](int n, auto stop) {
    double worst = 0;
    for (int i = 0; i < n && !stop(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      host.Frame(kFrame);
      renderer.Draw(host.engine(), size, look);
      glFinish();
      worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return worst;
  };
  // The active button of that name, or null.
  auto button = [&](const char* name) -> const engine::RectTransform* {
    for (const auto* b : host.engine().FindObjectsOfType<engine::Button>())
      if (b->object().name == name && b->interactable) return b->object().GetComponent<engine::RectTransform>();
    return nullptr;
  };
  auto click = [&](const engine::RectTransform& r) {
    host.pointer().Press(r.ScreenRect().center());
    host.pointer().Release(r.ScreenRect().center());
  };
  double startUp = 0, levelStart = 0;
  for (auto _ : state) {
    host.Start();
    startUp = slowest(320, [] { return false; });
    // START flies the camera to the set-up panel, whose PLAY starts the level.
    const engine::RectTransform* start = button("StartButton");
    if (!start) {
      state.SkipWithError("no START button in the hub");
      break;
    }
    click(*start);
    slowest(400, [&] { return button("PlayButton") != nullptr; });
    const engine::RectTransform* play = button("PlayButton");
    if (!play) {
      state.SkipWithError("no PLAY button after START");
      break;
    }
    click(*play);
    // Until the robber has driven two seconds of a chase in the new level.
    int chased = 0;
    levelStart = slowest(2000, [&] { return pursuit::Car::Robber && ++chased > 80; });
    if (!pursuit::Car::Robber) state.SkipWithError("the level did not start");
  }
  state.counters["startUpMaxMs"] = startUp;
  state.counters["levelStartMaxMs"] = levelStart;
  LetGo(host);
}
// Argument: the quality. One start is what is measured: the second would find compiled shaders.
BENCHMARK(BM_WindowLevelStart)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

namespace {
// The CPU side of drawing alone: walking the scenes, culling and batching, with the GL
// work it issues, but no game frame. Argument: the level.
void BM_WindowDrawOnly(benchmark::State& state) {
  Gl* ready = ReadyGl(state);
  if (!ready) return;
  Gl& gl = *ready;
  const glm::ivec2 size = gl.window->drawableSize();
  std::unique_ptr<pursuit::GameHost> running = RunningLevel(static_cast<int>(state.range(0)), size);
  pursuit::GameHost& host = *running;
  const frontend::Look look = BenchLook(1);
  for (auto _ : state) {
    gl.renderer->Draw(host.engine(), size, look);
    glFinish();
  }
  LetGo(host);
}
BENCHMARK(BM_WindowDrawOnly)->Arg(kHeaviestLevel)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

namespace {
// The UI alone over a running level: walking its canvases, laying out the labels and
// batching their quads. Arguments: the level (0: the hub); 1 to leave llvmpipe's drawing of
// the batch out of the time, so the CPU side shows.
void BM_WindowUiOnly(benchmark::State& state) {
  Gl* ready = ReadyGl(state);
  if (!ready) return;
  Gl& gl = *ready;
  frontend::UiRenderer ui;
  if (!ui.Init(gl.window->glsl(), gl.error)) {
    state.SkipWithError(gl.error.c_str());
    return;
  }
  const glm::ivec2 size = gl.window->drawableSize();
  std::unique_ptr<pursuit::GameHost> running = RunningLevel(static_cast<int>(state.range(0)), size);
  pursuit::GameHost& host = *running;
  const bool cpuOnly = state.range(1) != 0;
  frontend::FrameStats stats;
  for (int i = 0; i < 10; ++i) {
    ui.Draw(host.engine(), size, stats);
    glFinish();
  }
  for (auto _ : state) {
    stats = {};
    ui.Draw(host.engine(), size, stats);
    if (cpuOnly) state.PauseTiming();
    glFinish();
    if (cpuOnly) state.ResumeTiming();
  }
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  LetGo(host);
}
BENCHMARK(BM_WindowUiOnly)->ArgsProduct({{0, 2, kHeaviestLevel}, {0, 1}})->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace
