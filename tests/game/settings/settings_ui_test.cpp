#include "game/settings/settings_ui.h"

#include <functional>
#include <string>
#include <utility>

#include "content/about_panel.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/actions/buttons.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
#include "game/hub/camera_mover.h"
#include "game/hub/hub_canvas.h"
#include "game/hub/hub_game.h"
#include "game/hub/new_item_canvas.h"
#include "game/hub/set_weapon.h"
#include "game/hub/start_game.h"
#include "game/util/haptics.h"
#include "tests/support/game_fixture.h"

namespace pursuit::testing {
namespace {

// The settings corner as it is built into the main scene.
class SettingsUITest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Haptics::Reset();
  }
  MainScript& main() { return *MainScript::Instance(); }
  // A fresh player: the first level opens on its own.
  void FirstLevel() {
    Start();
    ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Level1"; }, 20));
  }
};

TEST_F(SettingsUITest, TheSettingsFadeReversesMidwayAndSwitchesWriteTheRecord) {
  FirstLevel();
  SettingsUI& s = *main().SettingsUI;
  ASSERT_TRUE(s.object().activeSelf()) << "shown in a level";
  s.OnClickOnSettings();
  Frames(4);  // 0.1 s into the 0.2 s fade
  ASSERT_TRUE(s.vibrationButton->object().activeSelf());
  float half = s.vibration->color.a;
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.8f);
  s.OnClickOnSettings();
  EXPECT_GT(s.vibration->color.a, 0.85f) << "closing starts from its beginning";
  Frames(9);
  EXPECT_EQ(s.vibration->color.a, 0);
  EXPECT_FALSE(s.vibrationButton->object().activeSelf());

  s.OnVibrationClick();
  EXPECT_FALSE(record().VibrationEnabled.Value());
  EXPECT_EQ(Haptics::lightTaps, 0);
  s.OnVibrationClick();
  EXPECT_TRUE(record().VibrationEnabled.Value());
  EXPECT_EQ(Haptics::lightTaps, 1) << "one light tap on turning it on";
  s.OnSoundClick();
  EXPECT_FALSE(record().SoundEnabled.Value());
  EXPECT_EQ(s.sound->sprite, s.soundOff);
}

// The fade runs in unscaled time: the row unfolds and folds while the chase is frozen (the
// tutorial's stops, the continue panel), where a fade in game time would never end.
TEST_F(SettingsUITest, TheRowFadesWhileTheChaseIsFrozen) {
  FirstLevel();
  SettingsUI& s = *main().SettingsUI;
  engine::Time::timeScale = 0;
  s.OnClickOnSettings();
  Frames(10);
  EXPECT_EQ(s.vibration->color.a, s.imagesAlpha);
  s.OnClickOnSettings();
  Frames(10);
  EXPECT_FALSE(s.vibrationButton->object().activeSelf());
  engine::Time::timeScale = 1;
}

TEST_F(SettingsUITest, AHoldAnywhereFoldsTheSettingsRow) {
  FirstLevel();
  SettingsUI& s = *main().SettingsUI;
  s.OnClickOnSettings();
  Frames(10);
  ASSERT_TRUE(s.settingsOpened);
  host->pointer().Press({540, 1000});
  Frames(12);
  host->pointer().Release({540, 1000});
  Frames(10);
  EXPECT_FALSE(s.settingsOpened);
  EXPECT_FALSE(s.soundButton->object().activeSelf());
}

// Presses on the panels are no gestures: a slow press on a switch flips it and leaves the row
// open (it folded under the finger, and the press was lost), and so does a hold on the action
// bar; a hold on the street still folds it.
TEST_F(SettingsUITest, AHoldOnASwitchOrTheActionBarLeavesTheRowOpen) {
  FirstLevel();
  SettingsUI& s = *main().SettingsUI;
  s.OnClickOnSettings();
  Frames(10);
  auto hold = [&](glm::vec2 at) {
    host->pointer().Press(at);
    Frames(16);  // 0.4 s
    host->pointer().Release(at);
    Frames(2);
  };
  auto centre = [](engine::SceneObject& o) { return o.GetComponent<engine::RectTransform>()->ScreenRect().center(); };
  hold(centre(s.soundButton->object()));
  EXPECT_TRUE(s.settingsOpened);
  EXPECT_FALSE(record().SoundEnabled.Value()) << "the slow press is a click";
  hold(centre(main().Buttons->object()));
  EXPECT_TRUE(s.settingsOpened);
  hold({540, 1000});
  EXPECT_FALSE(s.settingsOpened);
}

TEST_F(SettingsUITest, TheSettingsCornerShowsInTheHubAndLevelsAndHidesBehindTheWinPanel) {
  record().TutorDone.SetValue(1);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Hab"; }, 20));
  Frames(1);
  EXPECT_TRUE(main().SettingsUI->object().activeSelf()) << "hub";
  main().LevelLoader->LoadLevel(1);
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Level1"; }, 20));
  Frames(1);
  EXPECT_TRUE(main().SettingsUI->object().activeSelf()) << "level";
  main().ShowWin();
  EXPECT_FALSE(main().SettingsUI->object().activeSelf()) << "win panel";
}

// The gear would sit over the set-up panel and the item screen: the start button, the set-up
// panel and the item screen each hide it, and it is back once the camera is home again.
TEST_F(SettingsUITest, TheSettingsCornerHidesBehindTheHubsFullScreenPanelsAndIsBackAtTheStartScreen) {
  record().TutorDone.SetValue(1);
  Start();
  ASSERT_TRUE(FramesUntil([&] { return host->PlayScene() == "Hab"; }, 20));
  Frames(2);
  HubGame& hub = *HubGame::Current();
  engine::SceneObject& corner = main().SettingsUI->object();
  ASSERT_TRUE(corner.activeSelf());
  StartGame& start = *hub.HubCanvas->startButton->GetComponent<StartGame>();
  const std::pair<const char*, std::function<void()>> hiders[] = {
      {"the start button", [&] { start.StartGameButton(); }},
      {"the set-up panel", [&] { hub.SetWeapon->Show(); }},
      {"the item screen", [&] { dynamic_cast<NewItemCanvas&>(*main().NewItemCanvas).Show(0, 0, 0, false); }},
  };
  for (const auto& [name, hide] : hiders) {
    main().ShowSettings(true);
    hide();
    EXPECT_FALSE(corner.activeSelf()) << name;
  }
  hub.SetWeapon->Hide();
  hub.CameraMover->SetDefaultPosition();
  ASSERT_TRUE(FramesUntil([&] { return start.object().activeSelf(); }, 400));
  EXPECT_TRUE(corner.activeSelf()) << "home at the start screen";
}

// The about button opens a panel of the game's version and the notices of what it is built
// with; pressed as a player presses, through the pointer.
TEST_F(SettingsUITest, TheAboutButtonFoldsTheRowAndOpensTheNoticesUntilClosed) {
  FirstLevel();
  SettingsUI& s = *main().SettingsUI;
  auto press = [&](const engine::SceneObject& o) {
    const glm::vec2 at = o.GetComponent<engine::RectTransform>()->ScreenRect().center();
    host->pointer().Press(at);
    host->pointer().Release(at);
    Frames(1);
  };
  press(s.settingsButton->object());
  Frames(10);
  ASSERT_TRUE(s.aboutButton->object().activeInHierarchy());
  ASSERT_TRUE(s.aboutPanel);
  EXPECT_FALSE(s.aboutPanel->activeSelf());
  press(s.aboutButton->object());
  EXPECT_TRUE(s.aboutPanel->activeInHierarchy());
  EXPECT_FALSE(s.settingsOpened) << "the row folds";

  std::string shown;
  for (const engine::Text* t : s.aboutPanel->GetComponentsInChildren<engine::Text>()) shown += t->text + "\n";
  EXPECT_NE(shown.find("VERSION " + std::string(content::GameVersion())), std::string::npos) << shown;
  for (const content::Notice& n : content::Notices()) {
    EXPECT_NE(shown.find(std::string(n.name) + "\n" + std::string(n.licence)), std::string::npos) << n.name;
  }
  EXPECT_NE(shown.find("The FreeType Project"), std::string::npos) << "the credit its licence asks for";

  const engine::SceneObject* close = nullptr;
  for (engine::Button* b : s.aboutPanel->GetComponentsInChildren<engine::Button>())
    if (b->object().name == "AboutClose") close = &b->object();
  ASSERT_TRUE(close);
  press(*close);
  EXPECT_FALSE(s.aboutPanel->activeSelf());
}

TEST_F(SettingsUITest, WithoutSwitchesOpeningOnlyFlipsTheFlag) {
  FirstLevel();
  SettingsUI& s = *main().SettingsUI;
  s.soundButton = s.musicButton = s.vibrationButton = s.aboutButton = {};
  s.OnClickOnSettings();
  Frames(10);
  EXPECT_TRUE(s.settingsOpened);
  s.OnClickOnSettings();
  Frames(10);
  EXPECT_FALSE(s.settingsOpened);
}

}  // namespace
}  // namespace pursuit::testing
