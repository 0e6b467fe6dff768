#pragma once
// The whole game straight in a level, the tutorial done, for the tests of a chase's start
// and of its outcome panels.
#include <string>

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
    record().Level.SetValue(level);
    Start();
    ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Hab"; }, 20));
    main().LevelLoader->LoadLevel(level);
    ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Level" + std::to_string(level); }, 20));
    Frames(2);
  }
};

}  // namespace pursuit::testing
