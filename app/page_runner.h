#pragma once
// The game in a browser page (the web build): the same game as the desktop window, with the
// browser owning the loop (one engine frame per animation frame).
#include "app/options.h"

namespace pursuit::app {

// Opens the page's canvas and hands the frames to the browser; returns at once (the game
// then runs from the browser's animation frames). Non-zero when the canvas cannot be had.
int RunPage(const Options& o);

}  // namespace pursuit::app
