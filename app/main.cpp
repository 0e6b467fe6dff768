// pursuit: the game in a window, or the same game headless.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/options.h"
#include "app/store_dump.h"
#include "app/trace.h"
#ifndef PURSUIT_NO_WINDOW
#include "app/window_runner.h"
#endif
#include "content/host/game_host.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/local_publisher.h"
#include "game/record/data.h"

namespace {

using pursuit::app::Options;

// The per-user directory; without one (HOME unset), ./pursuit-data, with a note that says so.
std::filesystem::path DefaultDataDir(std::string& note) {
  if (char* path = SDL_GetPrefPath("", "pursuit")) {
    std::filesystem::path dir(path);
    SDL_free(path);
    return dir;
  }
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec) / "pursuit-data";
  note = std::string("no per-user data directory (") + SDL_GetError() + "): the data directory is " + dir.string();
  return dir;
}

// A signal to end the run, caught so that it ends as a quit does: the quit path runs and the
// log is folded into the store.
volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal) { quitSignal = signal; }

void QuitOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // a second one ends the run at once
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

[[maybe_unused]] bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

int RunHeadless(const Options& o, double seconds) {
  QuitOnSignals();
  pursuit::GameHost host(pursuit::app::GameOptionsOf(o));
  pursuit::app::Trace trace;
  if (!o.traceFile.empty() && !trace.Open(o.traceFile)) return 1;

  std::optional<pursuit::app::Autoplay> bot;
  if (o.autoplay)
    bot.emplace(pursuit::app::AutoplayModeNamed(*o.autoplay));

  auto began = std::chrono::steady_clock::now();
  host.Start();
  const float dt = static_cast<float>(1.0 / o.fps);
  const auto frames = static_cast<long long>(seconds * o.fps + 0.5);
  long long frame = 0;
  for (; frame < frames && !quitSignal; ++frame) {
    if (bot) bot->BeforeFrame(host);
    host.Frame(dt);
    trace.AfterFrame(host);
  }
  if (quitSignal) engine::log::Info(std::string("headless: ") + SignalName(quitSignal) + ": quitting");
  host.Quit();
  if (trace.Failed()) {
    engine::log::Error("cannot write the trace file " + o.traceFile.string() + ": it is incomplete");
    return 1;
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  std::fprintf(stderr, "headless: %lld frames, %.1f s of game time in %.0f ms; now in %s, level %s\n", frame,
               engine::Time::unscaledTime, ms, host.PlayScene().empty() ? "the main scene" : host.PlayScene().c_str(),
               std::to_string(pursuit::SLS::Data().Level.Value()).c_str());
  return host.store().Stopped() ? 1 : 0;  // the store said why when it stopped
}

int Run(const Options& o) {
  if (o.dumpStore) return pursuit::app::DumpStore(o.dataDir / "store.db", std::cout);
  if (o.dumpReports) return pursuit::app::DumpReports(o.dataDir / "store.db", std::cout);

  double seconds = o.seconds.value_or(60);
#ifndef PURSUIT_NO_WINDOW  // the web's headless game for Node has no window
  if (!o.screenshot.empty() || !o.tour.empty()) return pursuit::app::RunScreenshot(o);
  if (!o.headless) {
    if (int code = pursuit::app::RunWindow(o); code >= 0) return code;
    std::fprintf(stderr, "%s: running the game headless for %g s instead.\n",
                 HasDisplay() ? "No window could be opened" : "No display found", seconds);
  }
#endif
  return RunHeadless(o, seconds);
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
  std::string dataDirNote;
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir(dataDirNote);
  if (auto onto = pursuit::app::OutputOntoStore(o)) {
    std::cerr << *onto << '\n';
    return 2;
  }
  if (!o.logFile.empty() && !engine::log::SetFile(o.logFile)) return 1;
  if (!dataDirNote.empty()) engine::log::Warning(dataDirNote);

  int code = Run(o);
  if (!o.logFile.empty() && engine::log::FileFailed()) {
    std::cerr << "cannot write the log file " << o.logFile.string() << ": it is incomplete\n";
    code = code == 0 ? 1 : code;
  }
  return code;
}
