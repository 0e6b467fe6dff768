#pragma once
// Haptic taps on the first rumble device SDL finds; none on a desktop without one. In a
// browser, navigator.vibrate where it exists.
struct _SDL_Haptic;

namespace frontend {

class Rumble {
 public:
  Rumble();  // opens the device and becomes the engine's haptics player
  ~Rumble();
  Rumble(const Rumble&) = delete;
  Rumble& operator=(const Rumble&) = delete;
  bool present() const { return haptic_ != nullptr || present_; }

 private:
  _SDL_Haptic* haptic_ = nullptr;
  bool present_ = false;  // the browser's navigator.vibrate
};

}  // namespace frontend
