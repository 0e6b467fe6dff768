#pragma once
// One hidden window and renderer of a fixed drawable size for a whole suite, on SDL's
// offscreen driver when there is no display; tests skip where no GL context can be had.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "frontend/renderer.h"
#include "frontend/window.h"

namespace frontend::testing {

template <int W, int H>
class GlFixture : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kSize{W, H};

  static void SetUpTestSuite() {
    if (!HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);  // a shared machine
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    WindowOptions o;
    o.size = kSize;
    o.hidden = true;
    std::string error;
    window_ = Window::Open(o, error).release();
    if (!window_) return;
    renderer_ = new Renderer();
    if (!renderer_->Init(window_->glsl(), error)) {
      delete renderer_;
      renderer_ = nullptr;
      ADD_FAILURE() << error;
    }
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no GL context here";
  }

  static inline Window* window_ = nullptr;
  static inline Renderer* renderer_ = nullptr;
};

}  // namespace frontend::testing
