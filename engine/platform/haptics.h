#pragma once
#include <functional>

namespace engine {

// Short vibrations. The game gives taps and owns the on/off switch; a device (the window's
// rumble) plays them where one exists. Taps are counted either way, so headless runs and
// tests can check them. Main thread.
class Haptics {
 public:
  enum class Strength { Light, Medium };

  static void Tap(Strength strength = Strength::Light);
  static void SetEnabled(bool enabled);
  static bool enabled();

  // Taps given while enabled, since the last Reset.
  static int taps();
  static int taps(Strength strength);

  // The device that plays taps; none by default.
  using Player = std::function<void(Strength)>;
  static void SetPlayer(Player player);
  static void Reset();  // enabled, no taps counted, no player
};

}  // namespace engine
