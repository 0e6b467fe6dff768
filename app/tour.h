#pragma once
// The tour: during a screenshot run, a picture of each screen the first time it shows, named
// after it (hub_stage_1.png, win.png, unit_rocket.png...), for whoever changes the look. It
// opens the settings corner once in the hub, and its about panel, the screens no bot presses
// its way to.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <glm/vec2.hpp>

namespace pursuit {
class GameHost;
}

namespace pursuit::app {

class Tour {
 public:
  // `prefix` starts every picture's name (a --dev run's pictures are told apart so).
  Tour(std::filesystem::path dir, std::string prefix);

  // Before the frame: true when the tour presses this frame, and the bot should wait.
  bool BeforeFrame(GameHost& host);
  // After the frame: the file to draw this frame into, once per screen. A file already in
  // the directory is kept: an earlier run of the same tour saw that screen first.
  std::optional<std::filesystem::path> AfterFrame(GameHost& host);
  // The last level has been won, the hub seen after it, and every unit has been at work: the
  // rest would be the same screens again.
  bool Finished() const;

 private:
  struct Seen {
    double first = 0, since = 0;  // game seconds, unscaled
    long long frame = 0;
  };
  // How a screen waits for its picture: holding the bot's hands off (a tap would change the
  // screen), and also for the scene's black cover to clear; or not at all (a unit at work).
  enum class Wait { Hold, Cover, None };
  // The screen `name` is in view; its picture is due once it has been for `delay`.
  void Look(const std::string& name, double delay, Wait wait = Wait::Hold);

  std::filesystem::path dir_;
  std::string prefix_;
  std::map<std::string, Seen> seen_;  // the screens in view, since when
  std::set<std::string> shot_;
  std::optional<std::string> due_;
  bool holding_ = false;
  double now_ = 0;
  long long frame_ = 0;
  int handStops_ = 0;
  bool lastLevelWon_ = false;
  std::optional<glm::vec2> hand_;
  enum class Peek { NotYet, Opening, Open, About, Done } peek_ = Peek::NotYet;
  double peekAt_ = 0;
};

}  // namespace pursuit::app
