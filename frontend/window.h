#pragma once
// The SDL window with its OpenGL 3.3 core context (through libepoxy), or on the web the page's
// canvas with WebGL 2. SDL's video must be initialised; with no display SDL's offscreen driver
// still gives a context.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "frontend/shaders.h"

struct SDL_Window;

namespace frontend {

struct WindowOptions {
  glm::ivec2 size{540, 960};  // window points, portrait
  bool hidden = false;
  std::string title = "Pursuit";
};

class Window {
 public:
  // Null with the reason in error.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pixels of the framebuffer; larger than the window on high-DPI screens.
  glm::ivec2 drawableSize() const;
  glm::ivec2 windowSize() const;
  GlslTarget glsl() const { return glsl_; }
  void Swap();
  // Makes its context the thread's current one (for a program with several windows).
  void MakeCurrent();
  SDL_Window* sdl() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GlslTarget glsl_ = GlslTarget::Core330;
};

// Before SDL_Init: mouse and touch stay apart, so one primary pointer can merge them.
void SetPointerHints();
// True where a window can be shown (an X or Wayland display, or a phone).
bool HasDisplay();

}  // namespace frontend
