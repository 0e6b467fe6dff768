#pragma once
// The bot's half for the hub and the item collection screen: it reads what they show and
// picks the next press. After a win it takes the free opening and declines advertised ones
// unless an advertisement is ready; in the hub it collects the prison income once a visit,
// buys the cheapest booster it can afford, starts, chooses the newest opened item of each
// grid and plays.
#include <array>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace pursuit {
class GameHost;
}

namespace pursuit::app {

class HubBot {
 public:
  struct Decision {
    std::optional<glm::vec2> tap;  // nothing: wait, the bot's other half must not act either
    std::string what;              // for the log of presses
  };

  // Nothing when neither the hub nor the item collection screen is the bot's business.
  // shopping: buy, collect and choose; otherwise only start and play.
  std::optional<Decision> Choose(GameHost& host, bool shopping);
  // Called after the press was made.
  void Pressed(const std::string& what);

 private:
  std::optional<Decision> ItemScreen();
  std::optional<Decision> StartScreen(bool shopping);
  std::optional<Decision> SetUp(GameHost& host, bool shopping);
  void NewVisit();

  std::string scene_;
  bool collected_ = false;
  int tab_ = 0;
  bool tabShown_ = false;
  std::array<bool, 10> openTried_{};
  bool screenAdTried_ = false;
};

}  // namespace pursuit::app
