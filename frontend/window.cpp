/*
 * Opens an SDL window with an OpenGL context and owns both until it is destroyed. Open sets the
 * context attributes, creates the window and then the context, and hands the window over only when
 * each step worked. The other methods pass straight through to SDL on these two handles.
 */
#include "frontend/window.h"

#include <SDL.h>
#include "frontend/gl.h"

#include <cstdlib>

namespace frontend {

void SetPointerHints() {
  // With either hint on, SDL would report one tap or click a second time as the other kind of
  // event.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

bool HasDisplay() {
#if defined(__ANDROID__) || defined(__APPLE__) || defined(_WIN32) || defined(__EMSCRIPTEN__)
  return true;
#else
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
#endif
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
#ifdef __EMSCRIPTEN__
  // WebGL 2: the page's canvas, OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  // Attributes have to be set before SDL_CreateWindow, which picks the pixel format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                                options.size.y, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    // Returning drops w, whose destructor releases whatever was created so far.
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  w->glsl_ = GlslTarget::Es300;  // the browser paces the frames (one per animation frame)
#else
  // The version comes as ten times the major plus the minor, so 21 reads as 2.1. It asks the
  // current context, which SDL_GL_CreateContext has just made current.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  // The window paces its frames itself (Xvfb does not throttle swaps).
  SDL_GL_SetSwapInterval(0);
#endif
  return w;
}

Window::~Window() {
  // The context goes first, while its window still exists.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

}  // namespace frontend
