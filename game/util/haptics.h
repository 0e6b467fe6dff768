#pragma once
// The game's taps on the phone's vibration motor. Every unit calls these; the host points
// the sink at the platform's haptics once it has them, and the counts let tests and the
// trace see the taps without a device.
#include <functional>

namespace pursuit {

struct Haptics {
  enum class Tap { Light, Medium };

  static inline std::function<void(Tap)> sink;  // empty: nothing vibrates
  static inline bool enabled = true;            // the player's vibration switch
  static inline int lightTaps = 0;
  static inline int mediumTaps = 0;

  static void Light() { Send(Tap::Light); }
  static void Medium() { Send(Tap::Medium); }
  static void Reset() {
    sink = nullptr;
    enabled = true;
    lightTaps = mediumTaps = 0;
  }

 private:
  static void Send(Tap tap) {
    // Switched off, the plug-in drops the tap: nothing counts.
    if (!enabled) return;
    ++(tap == Tap::Light ? lightTaps : mediumTaps);
    if (sink) sink(tap);
  }
};

}  // namespace pursuit
