/*
 * Plays haptic taps through the browser's vibration or an SDL haptic device, by installing a
 * player in engine::Haptics for as long as the object lives. With no usable device no player is
 * installed.
 */
#include "frontend/rumble.h"

#include <SDL.h>

#include "engine/platform/haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace frontend {

#ifdef __EMSCRIPTEN__
// The browser's vibration where it has one (phones); the game's switch drops taps before here.
Rumble::Rumble() {
  if (!EM_ASM_INT(return typeof navigator.vibrate === 'function' ? 1 : 0;)) return;
  engine::Haptics::SetPlayer([](engine::Haptics::Strength s) {
    EM_ASM(try { navigator.vibrate($0); } catch (e) {}, s == engine::Haptics::Strength::Light ? 30 : 60);
  });
  present_ = true;
}

Rumble::~Rumble() {
  // Removes only a player this object installed.
  if (present_) engine::Haptics::SetPlayer(nullptr);
}
#else
Rumble::Rumble() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  // Keeps the first device that opens and supports rumble, closing those that don't.
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
    else if (h) SDL_HapticClose(h);
  }
  if (!haptic_) return;
  SDL_Haptic* h = haptic_;
  engine::Haptics::SetPlayer([h](engine::Haptics::Strength s) {
    const bool light = s == engine::Haptics::Strength::Light;
    SDL_HapticRumblePlay(h, light ? 0.35f : 0.7f, light ? 30 : 60);
  });
}

Rumble::~Rumble() {
  if (haptic_) {
    // The player holds the raw device handle, so it goes before the device is closed.
    engine::Haptics::SetPlayer(nullptr);
    SDL_HapticClose(haptic_);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

#endif

}  // namespace frontend
