#pragma once
// A bot that plays through the same pointer path as a person: it looks at what the screen
// shows and presses there; it never calls the game. Win: it calls police cars whenever it
// can and the other units (the tank for an advertisement, shots, roadblocks) meanwhile,
// continues for an advertisement, takes the no-thanks path after a win. PoliceCars: as Win
// with police cars alone, the measure the levels are balanced by. Lose: one police car at the
// start, then only the lose panel's button. Each follows the tutorial's hand, and plays the
// tutorial's level to its win.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/hub_bot.h"
#include "content/host/game_queries.h"

namespace pursuit {
class GameHost;
}

namespace pursuit::app {

enum class AutoplayMode { Win, PoliceCars, Lose };

// The bot --autoplay names: "lose", else the winning one.
inline AutoplayMode AutoplayModeNamed(const std::string& name) { return name == "lose" ? AutoplayMode::Lose : AutoplayMode::Win; }

class Autoplay {
 public:
  explicit Autoplay(AutoplayMode mode) : mode_(mode) {}

  // Before each frame: at most one press, released at once (a tap).
  void BeforeFrame(GameHost& host);
  int presses() const { return presses_; }

 private:
  std::optional<Control> Choose(GameHost& host);
  // The support units' own taps: the aim overlay's fire and the roadblock spots. True when
  // one of them holds the bot's attention this frame.
  bool UnitTaps(GameHost& host);
  std::optional<Control> UnitButton(const GameQueries& game);
  bool Tap(GameHost& host, Control control);
  // The hub and the item collection screen; true when they took this frame.
  bool HubTurn(GameHost& host);

  AutoplayMode mode_;
  bool calledFirstCop_ = false;
  bool playedALevel_ = false;
  bool tutorialLevel_ = false;  // in the level in which the tutorial ran
  // What the bot has been looking at, and since when: it taps after a person's moment.
  std::optional<Control> eyed_;
  double eyedSince_ = 0;
  std::optional<Control> last_;
  double lastAt_ = -1;
  int presses_ = 0;
  std::string level_;       // the level scene the unit choices below belong to
  bool tankTaken_ = false;  // one tank a level: each is an advertisement
  int blocksTapped_ = 0;    // in the open roadblock window
  double unitTapAt_ = -1;
  std::optional<Control> lastUnit_;  // the unit button pressed last
  double lastWindowAt_ = -100;
  HubBot hub_;
  std::string hubEyed_;
  double hubEyedSince_ = 0;
  double hubLastAt_ = -1;
};

}  // namespace pursuit::app
