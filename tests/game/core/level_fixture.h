#pragma once
// The whole game straight in a level, the tutorial done, for the tests of a chase's start
// and of its outcome panels.
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "tests/support/game_fixture.h"

namespace pursuit::testing {

class LevelFixture : public GameFixture {
 protected:
  MainScript& main() { return *MainScript::Instance(); }
  // Through the hub as a player goes, then two frames into the level.
  void InLevel(int level) {
    record().TutorDone.SetValue(1);
    ASSERT_TRUE(ThroughTheHubInto(level, 20));
    Frames(2);
  }
};

}  // namespace pursuit::testing
