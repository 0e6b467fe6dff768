#pragma once
// The four buttons of the action bar, left to right. A slot is also the type of the actions
// it calls in (PlayerAction::Type.x) and an index into the record's ActiveActions.
namespace pursuit {

struct ActionSlot {
  static constexpr int PoliceCar = 0;
  static constexpr int Shooting = 1;  // the sniper, the rocket or the helicopter
  static constexpr int Roadblock = 2;
  static constexpr int Tank = 3;      // paid by an advertisement, not by energy
  static constexpr int Count = 4;
};

}  // namespace pursuit
