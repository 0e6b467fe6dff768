#pragma once
// The game in an SDL window: drawing, input, sound, pacing and the app's lifecycle.
#include "app/options.h"

namespace pursuit::app {

// The game in a window until it is closed (or --seconds of game time have passed). Returns
// the exit code; -1 when no window could be opened (the caller runs headless instead).
int RunWindow(const Options& options);
// Runs --seconds of game time at a fixed step without a display, draws the last frame and
// writes it to options.screenshot; with options.tour, also a picture of each new screen.
int RunScreenshot(const Options& options);

}  // namespace pursuit::app
