#pragma once
// What Esc and the phone's back key do: press the topmost panel's way back, through the
// pointer, as a tap there would.

namespace pursuit {
class GameHost;
}

namespace pursuit::content {

// The topmost shown way back (by canvas): an interactable button named like one ("Close",
// "Back"), or the continue panel's NO, THANKS while it shows. False if there is none.
bool PressBack(GameHost& host);

}  // namespace pursuit::content
