/*
 * Finds a haptic device that can rumble and plays the engine's taps on it.
 */
#include "frontend/rumble.h"

#include <SDL.h>

#include "engine/platform/haptics.h"

namespace frontend {

Rumble::Rumble() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    // A device that opens but cannot rumble is closed, and the search goes on.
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
    // The player holds the raw device handle, so it is removed before the device closes.
    engine::Haptics::SetPlayer(nullptr);
    SDL_HapticClose(haptic_);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

}  // namespace frontend
