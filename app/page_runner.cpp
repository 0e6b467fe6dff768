#include "app/page_runner.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay.h"
#include "app/button_log.h"
#include "app/game_look.h"
#include "app/key_presses.h"
#include "content/host/game_host.h"
#include "content/host/way_back.h"
#include "content/meshes/meshes.h"
#include "content/save_banner.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/app_state.h"
#include "engine/platform/browser_storage.h"
#include "engine/platform/haptics.h"
#include "frontend/audio_device.h"
#include "frontend/pointer_input.h"
#include "frontend/renderer.h"
#include "frontend/rumble.h"
#include "frontend/window.h"

namespace pursuit::app {
namespace {

GameOptions HostOptions(const Options& o) {
  GameOptions g = GameOptionsOf(o);
  g.dataDir = engine::BrowserStorage::DataDir();
  g.deviceAudio = true;  // the page has Web Audio; clips are made a frame at a time
  return g;
}

class PageGame {
 public:
  PageGame(const Options& o, std::unique_ptr<frontend::Window> window)
      : o_(o), window_(std::move(window)), host_(HostOptions(o)), storage_(host_.store()),
        pointer_(*window_, host_.pointer()) {
    // "?autoplay": the bot plays in the page, as in the window.
    if (o.autoplay) bot_.emplace(AutoplayModeNamed(*o.autoplay));
  }

  bool Start() {
    std::string error;
    if (!renderer_.Init(window_->glsl(), error)) {
      engine::log::Error("window: " + error);
      return false;
    }
    onPause_ = engine::AppState::pauseChanged().Add([this](bool paused) {
      if (audio_) audio_->SetPaused(paused);
      host_.store().Checkpoint();  // a quiet moment (the storage synced as the page hid)
      engine::log::Info(paused ? "window: paused" : "window: resumed");
    });
    // A hidden tab pauses and mutes the game; the browser also stops its animation frames.
    emscripten_set_visibilitychange_callback(this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void*) {
      engine::AppState::SetPaused(e->hidden);
      return EM_FALSE;
    });
    content::RegisterMeshes();
    content::RegisterIcons();
    host_.pointer().screenSize = window_->drawableSize();
    host_.Start();
    return true;
  }

  // One animation frame.
  void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    const double now = emscripten_get_now();
    if (engine::AppState::paused()) {
      last_ = now;  // the time away does not count as a long frame
      return;
    }
    const float dt = first_ ? 1.0f / 40 : static_cast<float>((now - last_) / 1000);
    last_ = now;
    host_.pointer().screenSize = window_->drawableSize();
    if (bot_) bot_->BeforeFrame(host_);
    host_.Frame(dt);
    banner_.Update(host_.engine(), host_.store().Saving() && storage_.Persisting());
    renderer_.Draw(host_.engine(), window_->drawableSize(), GameLook());
    buttons_.AfterFrame(window_->windowSize(), window_->drawableSize());
    ++frames_;
    if (first_) {
      first_ = false;
      // From the start of the page's navigation: what a player waits for.
      engine::log::Info("window: first frame after " + std::to_string(static_cast<int>(now)) + " ms of the page, " +
                        std::to_string(window_->drawableSize().x) + "x" + std::to_string(window_->drawableSize().y) +
                        " pixels");
      EM_ASM(if (Module.pursuitFirstFrame) Module.pursuitFirstFrame(););
    }
    if (now - statsSince_ >= 10000) LogStats(now);
  }

 private:
  void Handle(const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) StartSound();
    if (pointer_.Handle(e)) return;
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
      StartSound();
      const SDL_KeyboardEvent& k = e.key;
      if (k.repeat) return;
      const bool down = k.type == SDL_KEYDOWN;
      if (k.keysym.sym == SDLK_SPACE) {  // Fire1 is the primary pointer, held where it is
        down ? host_.pointer().Press(pointer_.last()) : host_.pointer().Release(pointer_.last());
      } else if (k.keysym.sym >= SDLK_1 && k.keysym.sym <= SDLK_4 && down) {
        PressAction(host_, static_cast<int>(k.keysym.sym - SDLK_1));
      } else if ((k.keysym.sym == SDLK_ESCAPE || k.keysym.sym == SDLK_AC_BACK) && down) {
        content::PressBack(host_);  // a page is not quit: the browser closes it
      }
    }
    // The window's own focus and visibility events are left out: the page pauses on
    // visibilitychange alone, as a phone's browser hides a tab.
  }

  // Browsers let sound start only from a person's gesture: the first tap, click or key.
  void StartSound() {
    if (audio_) return;
    audio_ = std::make_unique<frontend::AudioDevice>(host_.audio());
    if (!audio_->open()) {
      engine::log::Info("window: no sound (" + audio_->error() + ")");
      host_.audio().SetDeviceDriven(false);
    } else {
      engine::log::Info("window: sound started");
    }
  }

  void LogStats(double now) {
    const double seconds = (now - statsSince_) / 1000;
    if (statsSince_ > 0 && seconds > 0)
      engine::log::Info("window: " + std::to_string(static_cast<int>((frames_ - statsFrames_) / seconds + 0.5)) +
                        " frames a second; " + std::to_string(storage_.syncs()) + " syncs, the last in " +
                        std::to_string(static_cast<int>(storage_.lastSyncMs())) + " ms");
    statsSince_ = now;
    statsFrames_ = frames_;
  }

  const Options o_;
  std::unique_ptr<frontend::Window> window_;
  GameHost host_;
  engine::BrowserStorage storage_;
  frontend::Renderer renderer_;
  frontend::PointerInput pointer_;
  frontend::Rumble rumble_;
  std::unique_ptr<frontend::AudioDevice> audio_;
  std::optional<Autoplay> bot_;
  ButtonLog buttons_;
  content::SaveBanner banner_;
  engine::Subscription onPause_;
  bool first_ = true;
  double last_ = 0;
  long long frames_ = 0;
  long long statsFrames_ = 0;
  double statsSince_ = 0;
};

}  // namespace

int RunPage(const Options& o) {
  frontend::SetPointerHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "window: no video: %s\n", SDL_GetError());
    return 1;
  }
  // The canvas is as large as the page (its style says so); SDL follows it, at the device's
  // pixel ratio (capped at 2 by the page).
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  std::string error;
  frontend::WindowOptions wo;
  wo.size = {cssWidth > 0 ? static_cast<int>(cssWidth) : o.width, cssHeight > 0 ? static_cast<int>(cssHeight) : o.height};
  std::unique_ptr<frontend::Window> window = frontend::Window::Open(wo, error);
  if (!window) {
    std::fprintf(stderr, "window: %s\n", error.c_str());
    return 1;
  }
  // Lives as long as the page: the browser's loop calls it, and main's stack is left behind.
  auto* game = new PageGame(o, std::move(window));
  if (!game->Start()) return 1;
  emscripten_set_main_loop_arg([](void* g) { static_cast<PageGame*>(g)->Frame(); }, game, 0, false);
  return 0;
}

}  // namespace pursuit::app
