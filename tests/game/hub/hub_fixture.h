/*
 * Starts the full game for a test and brings it to the hub or on into a level. InHub() writes the
 * record first, starts the game, waits for the scene "Hab" and lets two frames pass; InLevel()
 * does the same and then loads a level from there. The accessors reach the running game through
 * its current instances, so they are for use after one of these two calls. Reports() and
 * Requests() read back what the game has reported and logged.
 */
#pragma once
// The whole game entered at the hub, with the record set up before it starts.
#include <functional>
#include <string>

#include "engine/core/time.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "game/hub/car_button.h"
#include "game/hub/hub_game.h"
#include "game/hub/new_item_canvas.h"
#include "game/hub/rob_hub.h"
#include "tests/support/game_fixture.h"

namespace pursuit::testing {

class HubTest : public GameFixture {
 protected:
  // Tests in this family freeze the static time scale, so it is restored however the test ends.
  ~HubTest() override { engine::Time::timeScale = 1; }

  MainScript& main() { return *MainScript::Instance(); }
  HubGame& hub() { return *HubGame::Current(); }
  RobHub& rob() { return *hub().RobHub; }
  NewItemCanvas& screen() { return *dynamic_cast<NewItemCanvas*>(main().NewItemCanvas.Get()); }
  bool In(const std::string& scene) { return host->PlayScene() == scene; }

  // setUp changes the record before the game starts.
  void InHub(int level = 1, const std::function<void(Data&)>& setUp = {}) {
    record().TutorDone.SetValue(1);
    record().Level.SetValue(level);
    // Runs after the defaults, so a test can override the level or the tutorial flag as well.
    if (setUp) setUp(record());
    Start();
    // ASSERT_TRUE returns from the enclosing function without a value, so this helper has to stay
    // void.
    ASSERT_TRUE(FramesUntil([&] { return In("Hab"); }, 20));
    Frames(2);
  }
  void InLevel(int level, const std::function<void(Data&)>& setUp = {}) {
    InHub(level, setUp);
    // setUp has already been applied on the way into the hub, so the level starts from the record
    // as the hub left it.
    main().LevelLoader->LoadLevel(level);
    ASSERT_TRUE(FramesUntil([&] { return In("Level" + std::to_string(level)); }, 20));
    Frames(2);
  }
  CarButton& Booster(Boosters b) {
    for (auto& button : CarButton::btnsList)
      if (button && button->booster == b) return *button;
    // Throwing lets the function return a plain reference that callers need not check.
    throw std::runtime_error("no booster button");
  }
  // Reports of a kind, as "args".
  std::vector<std::string> Reports(const std::string& kind) {
    std::vector<std::string> out;
    for (const engine::StoredReport& r : reports())
      if (r.kind == kind) out.push_back(r.args);
    return out;
  }
  // Counts log lines by their exact wording, so a change to the publisher's message has to be made
  // here too.
  size_t Requests(const std::string& purpose) { return logs.Count("publisher: rewarded advertisement for " + purpose + " paid"); }
};

}  // namespace pursuit::testing
