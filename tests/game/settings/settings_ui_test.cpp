#include "game/settings/settings_ui.h"

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/level_loader.h"
#include "game/core/main_script.h"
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
