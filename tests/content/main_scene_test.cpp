// The main scene's own controls as the game host runs them: the restart button, off in the
// first level, and the developer panel's lists.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/core/level_loader.h"
#include "game/core/fade.h"
#include "game/core/main_script.h"
#include "game/dev/drop_down_controller.h"
#include "tests/support/game_fixture.h"

namespace pursuit::content {
namespace {

// Runs a whole game through its host and checks what the main scene keeps across levels: the
// restart button, the cover shown while a level loads, and the dropdown lists of the developer
// panel. Each test swaps the fixture's host for one built from changed options, calls Start(), and
// steps frames until Reach() sees the wanted level as the play scene. The checks come after that,
// on the live objects of the running game.
class MainSceneTest : public testing::GameFixture {
 protected:
  bool Reach(int level) {
    return FramesUntil([&] { return host->PlayScene() == LevelSceneName(level); });
  }
};

TEST_F(MainSceneTest, TheRestartButtonIsOffInTheFirstLevelAndOnInTheNext) {
  // The old host has to go first: assigning the new one directly would construct it while the old
  // still lives, and the two would share the game's statics.
  host.reset();
  GameOptions options = Options();
  options.startLevel = 1;
  host = std::make_unique<GameHost>(options);
  Start();
  struct Case {
    int level;
    bool on;
  };
  for (Case c : {Case{1, false}, {2, true}, {1, false}}) {
    // In the first case nothing is in play yet, so startLevel brings level 1 up by itself; the
    // later return to level 1 starts from level 2 and does need the call.
    if (c.level != 1 || host->PlayScene() != "") MainScript::Instance()->LevelLoader->LoadLevel(c.level);
    ASSERT_TRUE(Reach(c.level)) << "level " << c.level;
    Frames(1);
    engine::SceneObject& restart = *MainScript::Instance()->RestartBtn;
    ASSERT_TRUE(restart.activeSelf()) << "shown while a level is loaded";
    EXPECT_EQ(restart.GetComponent<engine::Button>()->interactable, c.on) << "level " << c.level;
    EXPECT_EQ(restart.GetComponent<engine::Image>()->enabled(), c.on) << "level " << c.level;
    ASSERT_FALSE(restart.children().empty());
    for (const auto& child : restart.children()) EXPECT_EQ(child->activeSelf(), c.on) << "level " << c.level;
  }
}

// Past both lessons, nothing but the load cover darkens a chase, and the cover goes for good.
TEST_F(MainSceneTest, WithTheLessonsDoneOnlyTheLoadCoverDarkensTheSecondLevel) {
  host.reset();
  GameOptions options = Options();
  options.startLevel = 2;
  host = std::make_unique<GameHost>(options);
  record().TutorDone.SetValue(1);
  record().TimerLoseTutorDone.SetValue(1);
  Start();
  ASSERT_TRUE(Reach(2));
  MainScript& main = *MainScript::Instance();
  int coverFrames = 0;
  for (int frame = 0; frame < 400; ++frame) {  // 10 s
    Frames(1);
    ASSERT_FALSE(main.tutorFade->activeInHierarchy()) << "the lessons' overlay at " << frame * kFrame << " s";
    // Holds the last covered frame plus one, not a count of covered frames, so a cover that came
    // back late would also break the limit of 256 frames (6.4 s).
    if (main.FadeOnLoad->object().activeInHierarchy()) coverFrames = frame + 1;
  }
  EXPECT_GT(coverFrames, 0) << "the load fades in from black";
  EXPECT_LE(coverFrames, 4 + 250 + 2) << "the cover outstays its fade";
  EXPECT_EQ(main.FadeOnLoad->CoverAlpha(), 0.0f);
}

TEST_F(MainSceneTest, EveryVariantOfTheDeveloperListsCanBeChosen) {
  host.reset();
  GameOptions options = Options();
  options.startLevel = 2;
  options.dev = true;
  host = std::make_unique<GameHost>(options);
  Start();
  ASSERT_TRUE(Reach(2));
  Frames(2);
  auto lists = host->engine().FindObjectsOfType<engine::Dropdown>();
  ASSERT_EQ(lists.size(), 3u);
  for (engine::Dropdown* list : lists) {
    ASSERT_NE(list->GetComponent<DropDownController>(), nullptr) << list->object().name;
    const glm::vec2 at = list->GetComponent<engine::RectTransform>()->ScreenRect().center();
    host->pointer().Press(at);
    Frames(1);
    host->pointer().Release(at);
    Frames(1);
    ASSERT_TRUE(list->expanded()) << list->object().name;
    auto toggles = list->list()->GetComponentsInChildren<engine::Toggle>(true);
    // Passing true gathers inactive toggles as well, which gives one more than there are options;
    // the loop below starts at 1 to leave that extra first one out.
    ASSERT_EQ(toggles.size(), list->options.size() + 1) << list->object().name;
    for (size_t i = 1; i < toggles.size(); ++i) EXPECT_TRUE(toggles[i]->interactable) << list->object().name;
    list->Hide();
  }
}

}  // namespace
}  // namespace pursuit::content
