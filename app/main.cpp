// pursuit: the game in a window, or the same game headless.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/options.h"
#include "app/store_dump.h"
#include "app/trace.h"
#include "app/window_runner.h"
#include "content/host/game_host.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/local_publisher.h"
#include "game/record/data.h"

namespace {

using pursuit::app::Options;

std::filesystem::path DefaultDataDir() {
  if (char* path = SDL_GetPrefPath("", "pursuit")) {
    std::filesystem::path dir(path);
    SDL_free(path);
    return dir;
  }
  return std::filesystem::current_path() / "pursuit-data";
}

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

int RunHeadless(const Options& o, double seconds) {
  pursuit::GameOptions options;
  options.dataDir = o.dataDir;
  options.startLevel = o.level;
  options.dev = o.dev;
  options.seed = o.seed;
  options.ads = o.ads;
  options.adSeconds = o.adSeconds;
  pursuit::GameHost host(options);
  pursuit::app::Trace trace;
  if (!o.traceFile.empty() && !trace.Open(o.traceFile)) return 1;

  std::optional<pursuit::app::Autoplay> bot;
  if (o.autoplay)
    bot.emplace(*o.autoplay == "lose" ? pursuit::app::AutoplayMode::Lose : pursuit::app::AutoplayMode::Win);

  auto began = std::chrono::steady_clock::now();
  host.Start();
  const float dt = static_cast<float>(1.0 / o.fps);
  const auto frames = static_cast<long long>(seconds * o.fps + 0.5);
  for (long long i = 0; i < frames; ++i) {
    if (bot) bot->BeforeFrame(host);
    host.Frame(dt);
    trace.AfterFrame(host);
  }
  host.Quit();
  if (trace.Failed()) {
    engine::log::Error("cannot write the trace file " + o.traceFile.string() + ": it is incomplete");
    return 1;
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  std::fprintf(stderr, "headless: %lld frames, %.1f s of game time in %.0f ms; now in %s, level %s\n", frames,
               engine::Time::unscaledTime, ms, host.PlayScene().empty() ? "the main scene" : host.PlayScene().c_str(),
               std::to_string(pursuit::SLS::Data().Level.Value()).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pursuit::app::ParseResult parsed = pursuit::app::ParseOptions(args);
  if (!parsed.options) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message;
    return parsed.exitCode;
  }
  Options o = *parsed.options;
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (auto onto = pursuit::app::OutputOntoStore(o)) {
    std::cerr << *onto << '\n';
    return 2;
  }
  if (!o.logFile.empty() && !engine::log::SetFile(o.logFile)) return 1;

  if (o.dumpStore) return pursuit::app::DumpStore(o.dataDir / "store.db", std::cout);
  if (o.dumpReports) return pursuit::app::DumpReports(o.dataDir / "store.db", std::cout);

  if (!o.screenshot.empty() || !o.tour.empty()) return pursuit::app::RunScreenshot(o);
  double seconds = o.seconds.value_or(60);
  if (!o.headless) {
    if (int code = pursuit::app::RunWindow(o); code >= 0) return code;
    std::fprintf(stderr, "%s: running the game headless for %g s instead.\n",
                 HasDisplay() ? "No window could be opened" : "No display found", seconds);
  }
  return RunHeadless(o, seconds);
}
