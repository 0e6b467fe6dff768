/*
 * Runs the game in an SDL window, either live or to take pictures. RunWindow hands over to
 * WindowGame, whose loop takes events, lets the bot act, advances the game by the real time
 * passed, then draws and sleeps until the next frame is due. RunScreenshot uses a hidden window
 * and a fixed time step, runs as fast as it can and draws only the frames that are saved. Both end
 * through the host's Quit once the game has started, and both turn an incomplete trace into exit
 * code 1.
 */
#include "app/window_runner.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/autoplay.h"
#include "app/button_log.h"
#include "app/game_look.h"
#include "app/key_presses.h"
#include "app/tour.h"
#include "app/trace.h"
#include "content/host/game_host.h"
#include "content/host/way_back.h"
#include "content/meshes/meshes.h"
#include "content/save_banner.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/app_state.h"
#include "engine/platform/haptics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "frontend/audio_device.h"
#include "frontend/pointer_input.h"
#include "frontend/renderer.h"
#include "frontend/rumble.h"
#include "frontend/window.h"
#include "game/core/main_script.h"
#include "game/record/data.h"

namespace pursuit::app {
namespace {

using Clock = std::chrono::steady_clock;

// Only the live window asks for device audio; RunScreenshot passes its options on without this.
GameOptions WithSound(GameOptions g) {
  g.deviceAudio = true;
  return g;
}

// Owns SDL's video for one run.
struct Video {
  // SDL counts subsystem starts, so the destructor may undo only a start that succeeded.
  bool ok = false;
  explicit Video(bool offscreen) {
    // The last argument 0 keeps a driver already set in the environment. SDL reads the variable
    // while it starts video, so it has to be set before that.
    if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    frontend::SetPointerHints();
    ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  ~Video() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

// One live run. It keeps references to the options and the window, so both must outlive it.
class WindowGame {
 public:
  WindowGame(const Options& o, frontend::Window& window, Clock::time_point launched)
      : o_(o), window_(window), launched_(launched), host_(WithSound(GameOptionsOf(o))) {}

  int Run() {
    const auto opened = Clock::now();
    std::string error;
    if (!renderer_.Init(window_.glsl(), error)) {
      engine::log::Error("window: " + error);
      return 1;
    }
    // The sound card opens after the first frame is shown: its first use makes every clip the
    // game plays, which would hold that frame back by a good part of a second.
    std::unique_ptr<frontend::AudioDevice> audio;
    frontend::Rumble rumble;
    frontend::PointerInput pointer(window_, host_.pointer());
    // The callback refers to `audio`, which is declared earlier and so destroyed later. It is
    // still null until the first frame has been shown, hence the test.
    engine::Subscription onPause = engine::AppState::pauseChanged().Add([&](bool paused) {
      if (audio) audio->SetPaused(paused);
      // Going to the background is a quiet moment, and maybe the last one the OS gives us.
      host_.store().Checkpoint();
      engine::log::Info(paused ? "window: paused" : "window: resumed");
    });
    content::RegisterMeshes();
    content::RegisterIcons();
    // The bot and the trace run here as they do headless, for someone to watch the bot play.
    Trace trace;
    if (!o_.traceFile.empty() && !trace.Open(o_.traceFile)) return 1;
    std::optional<Autoplay> bot;
    if (o_.autoplay) bot.emplace(AutoplayModeNamed(*o_.autoplay));
    host_.pointer().screenSize = window_.drawableSize();
    host_.Start();
    const auto ready = Clock::now();

    // Zero means no limit: without --seconds, or with --seconds 0, the loop runs until a quit.
    const double limit = o_.seconds.value_or(0);
    auto last = Clock::now();
    bool first = true;
    while (!quit_) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) Handle(e, pointer);
      if (quit_) break;
      const auto now = Clock::now();
      // Events are still polled on each pass, which is how the resume is noticed. The short sleep
      // keeps the waiting loop from using a whole core.
      if (engine::AppState::paused()) {
        last = now;  // the time away does not count as a long frame
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        continue;
      }
      const float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      host_.pointer().screenSize = window_.drawableSize();
      if (bot) bot->BeforeFrame(host_);
      // `last` was set just before the loop, so the first measured step would be almost nothing; a
      // fixed 0.025 s takes its place.
      host_.Frame(first ? 1.0f / 40 : dt);
      trace.AfterFrame(host_);
      // After the game's frame and before the drawing, so a change in saving shows in this same
      // picture.
      banner_.Update(host_.engine(), host_.store().Saving());
      const auto drawStart = Clock::now();
      renderer_.Draw(host_.engine(), window_.drawableSize(), GameLook());
      window_.Swap();
      // The swap is inside the measured span, so any wait for the display counts as drawing time.
      drawSeconds_ += std::chrono::duration<double>(Clock::now() - drawStart).count();
      ++frames_;
      buttons_.AfterFrame(window_.windowSize(), window_.drawableSize());
      if (first) {
        first = false;
        auto ms = [](Clock::time_point a, Clock::time_point b) {
          return std::to_string(static_cast<int>(std::chrono::duration<double, std::milli>(b - a).count()));
        };
        engine::log::Info("window: first frame after " + ms(launched_, Clock::now()) + " ms (window " +
                          ms(launched_, opened) + ", set-up " + ms(opened, ready) + ", frame " + ms(ready, drawStart) +
                          ", drawing " + ms(drawStart, Clock::now()) + ")");
        audio = std::make_unique<frontend::AudioDevice>(host_.audio());
        if (!audio->open()) {
          engine::log::Info("window: no sound (" + audio->error() + ")");
          host_.audio().SetDeviceDriven(false);  // the frames drive the audio clock again
        }
      }
      // Measured on the game's unscaled clock and tested after the swap, so the frame that reaches
      // the limit is still shown.
      if (limit > 0 && engine::Time::unscaledTime >= limit) break;
      Pace(now);
    }
    // A quit can arrive while the game is paused. The flag belongs to the whole process, not to
    // this object, so it is cleared before the host shuts down.
    engine::AppState::SetPaused(false);
    host_.Quit();
    // A quit before the first frame leaves `frames_` at 0, and the average would divide by it. The
    // text is cut, not rounded: 3.141593 prints as 3.141.
    if (frames_ > 0)
      engine::log::Info("window: " + std::to_string(frames_) + " frames, drawing " +
                        std::to_string(drawSeconds_ * 1000 / static_cast<double>(frames_)).substr(0, 5) + " ms a frame");
    if (trace.Failed()) {
      engine::log::Error("cannot write the trace file " + o_.traceFile.string() + ": it is incomplete");
      return 1;
    }
    return 0;
  }

 private:
  // The pointer has first claim on each event; what it takes never reaches the switch. Application
  // and window events set the same pause flag, so whichever comes last decides.
  void Handle(const SDL_Event& e, frontend::PointerInput& pointer) {
    if (pointer.Handle(e)) return;
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_APP_WILLENTERBACKGROUND: engine::AppState::SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: engine::AppState::SetPaused(false); break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: engine::AppState::SetPaused(true); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN: engine::AppState::SetPaused(false); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: Key(e.key, pointer); break;
      default: break;
    }
  }

  // Key repeats are dropped, so a key held down acts once. Space also needs its release, since it
  // holds the pointer down; the other keys act on the press alone.
  void Key(const SDL_KeyboardEvent& k, frontend::PointerInput& pointer) {
    if (k.repeat) return;
    const bool down = k.type == SDL_KEYDOWN;
    switch (k.keysym.sym) {
      case SDLK_SPACE:  // Fire1 is the primary pointer, held where it is
        down ? host_.pointer().Press(pointer.last()) : host_.pointer().Release(pointer.last());
        break;
      case SDLK_1:
      case SDLK_2:
      case SDLK_3:
      case SDLK_4:
        // The digit key codes are consecutive, so key 3 gives action index 2.
        if (down) PressAction(host_, static_cast<int>(k.keysym.sym - SDLK_1));
        break;
      case SDLK_ESCAPE:
      case SDLK_AC_BACK:
        // The order matters: a release stops at `down`, and the game gets the chance to go back
        // before quitting is considered. Only a press it did not use, made in the hub scene, ends
        // the run.
        if (down && !content::PressBack(host_) && host_.PlayScene() == "Hab") quit_ = true;
        break;
      default: break;
    }
  }

  // Sleeps to the game's target frame rate (60 where it sets none).
  void Pace(Clock::time_point frameStart) {
    const int fps = engine::Time::targetFrameRate > 0 ? engine::Time::targetFrameRate : 60;
    // Counted from the start of the frame, so the work done is part of the wait: at 40 frames a
    // second a frame lasts 25 ms, and 10 ms of work leaves 15 to sleep. A late frame does not
    // sleep at all, and the delay is not made up later.
    const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(due);
  }

  const Options& o_;
  frontend::Window& window_;
  Clock::time_point launched_;
  GameHost host_;
  frontend::Renderer renderer_;
  ButtonLog buttons_;
  content::SaveBanner banner_;
  // Set by the event handlers and read twice in Run: after the events, to skip one more frame, and
  // at the top of the loop.
  bool quit_ = false;
  long long frames_ = 0;
  double drawSeconds_ = 0;
};

}  // namespace

// Gives -1 when no window can be had, apart from the 0 or 1 of a run that got one. The clock is
// read first so that the logged start-up time includes SDL's own.
int RunWindow(const Options& o) {
  const auto launched = Clock::now();
  if (!frontend::HasDisplay()) return -1;
  // Declared before the window so that it is destroyed after it: SDL's video must not stop while
  // the window exists.
  Video video(false);
  if (!video.ok) return -1;
  std::string error;
  frontend::WindowOptions wo;
  wo.size = {o.width, o.height};
  auto window = frontend::Window::Open(wo, error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return -1;
  }
  return WindowGame(o, *window, launched).Run();
}

// Each frame advances the game by exactly 1 / fps, however long it takes to compute, so the number
// of frames depends on the options and not on the machine's speed. Gives 0, or 1 with a message.
int RunScreenshot(const Options& o) {
  Video video(!frontend::HasDisplay());
  if (!video.ok) {
    std::fprintf(stderr, "screenshot: no video: %s\n", SDL_GetError());
    return 1;
  }
  std::string error;
  frontend::WindowOptions wo;
  wo.size = {o.width, o.height};
  wo.hidden = true;
  auto window = frontend::Window::Open(wo, error);
  frontend::Renderer renderer;
  // A missing window stops the test before the renderer is touched, and `error` then holds the
  // message of whichever step failed.
  if (!window || !renderer.Init(window->glsl(), error)) {
    std::fprintf(stderr, "screenshot: %s\n", error.c_str());
    return 1;
  }
  content::RegisterMeshes();
  content::RegisterIcons();
  GameHost host(GameOptionsOf(o));
  Trace trace;
  if (!o.traceFile.empty() && !trace.Open(o.traceFile)) return 1;
  // The frame is the size asked for, whatever the screen would scale the window to.
  const glm::ivec2 size = window->drawableSize();
  host.pointer().screenSize = size;
  host.Start();
  const float dt = static_cast<float>(1.0 / o.fps);
  // Rounded to the nearest frame and at least one: 2.5 s at 40 is 100 frames, 0 s is 1, and
  // without --seconds one second is run.
  const auto frames = std::max<long long>(1, static_cast<long long>(o.seconds.value_or(1) * o.fps + 0.5));
  // With --autoplay the bot plays through the pointer up to the frame that is shot.
  std::optional<Autoplay> bot;
  if (o.autoplay) bot.emplace(AutoplayModeNamed(*o.autoplay));
  auto save = [&](const std::filesystem::path& file, const std::vector<uint8_t>& pixels) {
    if (frontend::WritePng(file.string(), size, pixels)) return true;
    std::fprintf(stderr, "screenshot: cannot write %s\n", file.string().c_str());
    return false;
  };
  std::optional<Tour> tour;
  if (!o.tour.empty()) {
    // The result is not looked at here; a directory that cannot be written to shows when the first
    // picture is saved.
    std::error_code ec;
    std::filesystem::create_directories(o.tour, ec);
    tour.emplace(o.tour, o.dev ? "dev_" : "");
  }
  // The frame count is the upper bound; a tour that has seen everything ends the run sooner.
  for (long long i = 0; i < frames && !(tour && tour->Finished()); ++i) {
    // The tour is asked first, and the bot acts only when it declines, so the two never press in
    // the same frame.
    if (!(tour && tour->BeforeFrame(host)) && bot) bot->BeforeFrame(host);
    host.Frame(dt);
    trace.AfterFrame(host);
    if (std::optional<std::filesystem::path> file = tour ? tour->AfterFrame(host) : std::nullopt) {
      // Nothing advances between AfterFrame and this drawing, so the picture shows the very state
      // the tour judged.
      renderer.Draw(host.engine(), size, GameLook());
      if (!save(*file, frontend::Renderer::ReadPixels(size))) {
        host.Quit();
        return 1;
      }
      std::fprintf(stderr, "tour: %s at %.1f s\n", file->string().c_str(), engine::Time::unscaledTime);
    }
  }
  const auto traceWritten = [&] {
    if (!trace.Failed()) return true;
    engine::log::Error("cannot write the trace file " + o.traceFile.string() + ": it is incomplete");
    return false;
  };
  // A run for the tour or the trace alone needs no last picture.
  if (o.screenshot.empty()) {
    host.Quit();
    return traceWritten() ? 0 : 1;
  }
  // Made only for this last picture, so the tour's pictures are drawn without it.
  content::SaveBanner banner;
  banner.Update(host.engine(), host.store().Saving());
  renderer.Draw(host.engine(), size, GameLook());
  // Read back while the game is still up, but written after Quit, so a PNG that cannot be saved
  // does not keep the host from shutting down.
  std::vector<uint8_t> pixels = frontend::Renderer::ReadPixels(size);
  host.Quit();
  // The picture is written first, so it is there even when the incomplete trace makes the run
  // fail.
  if (!save(o.screenshot, pixels) || !traceWritten()) return 1;
  const frontend::FrameStats& s = renderer.stats();
  std::fprintf(stderr, "screenshot: %s, %dx%d, %s; %d draw calls, %lld triangles, %d meshes\n", o.screenshot.string().c_str(),
               size.x, size.y, host.PlayScene().empty() ? "main scene" : host.PlayScene().c_str(), s.drawCalls,
               static_cast<long long>(s.triangles), s.meshes);
  return 0;
}

}  // namespace pursuit::app
