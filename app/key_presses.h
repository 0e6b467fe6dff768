#pragma once
// The number keys' presses as taps on the action buttons, at their centres, as a tap there
// would give. (Esc and the back key are content::PressBack.)
namespace pursuit {
class GameHost;
}

namespace pursuit::app {

// That action button of the chase (0 to 3), where it shows.
void PressAction(GameHost& host, int index);

}  // namespace pursuit::app
