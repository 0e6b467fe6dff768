#pragma once
// A bot that plays through the same pointer path as a person: it looks at what the screen
// shows and presses there; it never calls the game. Win: it calls police cars whenever it
// can, continues for an advertisement, takes the no-thanks path after a win. Lose: one police
// car at the start, then only the lose panel's button.
#include <optional>

#include <glm/glm.hpp>

#include "content/game_queries.h"

namespace pursuit {
class GameHost;
}

namespace pursuit::app {

enum class AutoplayMode { Win, Lose };

class Autoplay {
 public:
  explicit Autoplay(AutoplayMode mode) : mode_(mode) {}

  // Before each frame: at most one press, released at once (a tap).
  void BeforeFrame(GameHost& host);
  int presses() const { return presses_; }

 private:
  std::optional<Control> Choose(GameHost& host);
  bool Tap(GameHost& host, Control control);

  AutoplayMode mode_;
  bool calledFirstCop_ = false;
  bool playedALevel_ = false;
  // What the bot has been looking at, and since when: it taps after a person's moment.
  std::optional<Control> eyed_;
  double eyedSince_ = 0;
  std::optional<Control> last_;
  double lastAt_ = -1;
  int presses_ = 0;
};

}  // namespace pursuit::app
