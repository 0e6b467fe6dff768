#pragma once
// The keys' presses as taps: each presses and releases the pointer at the centre of a button,
// as a tap there would.
namespace pursuit {
class GameHost;
}

namespace pursuit::app {

// The topmost active button named like a way back ("Close", "Back"); false if there is none.
bool PressBack(GameHost& host);
// That action button of the chase (0 to 3), where it shows.
void PressAction(GameHost& host, int index);

}  // namespace pursuit::app
