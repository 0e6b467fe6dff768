// The older two-switch panel: it wakes to the record's switches, each switch shows its look,
// sound is the listener's master volume, vibration the haptics switch, and its menu button
// shows and hides the row.
#include "game/settings/settings_ui_old.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/image.h"
#include "game/record/data.h"
#include "game/util/haptics.h"

namespace pursuit {
namespace {

class SettingsUIOldTest : public ::testing::Test {
 protected:
  SettingsUIOldTest() {
    engine::log::SetStderr(false);
    engine::KeyValueStore::SetCurrent(store.get());
    SLS::Reset();
    Haptics::Reset();
    engine::AudioListener::volume = 1;
  }
  ~SettingsUIOldTest() override {
    engine::AudioListener::volume = 1;
    Haptics::Reset();
    SLS::Reset();
    engine::KeyValueStore::SetCurrent(nullptr);
    engine::log::SetStderr(true);
  }

  // A row holding the two switches, each with its "on" look and its "off" look, and the
  // panel that wakes once the build is done.
  SettingsUIOld& Build() {
    engine::Engine::BuildScope scope(engine);
    row = &engine.CreateObject("Row");
    SettingsUIOld& panel = engine.CreateObject("Panel").AddComponent<SettingsUIOld>();
    panel.soundBtn = &Switch("Sound");
    panel.vibroBtn = &Switch("Vibro");
    return panel;
  }
  engine::Image& Switch(const char* name) {
    engine::SceneObject& s = engine.CreateObject(name, &row->transform());
    engine.CreateObject("On", &s.transform());
    engine.CreateObject("Off", &s.transform());
    return s.AddComponent<engine::Image>();
  }
  // Whether the switch shows its "on" look, checked to show exactly one of the two.
  static bool ShowsOn(const engine::Ref<engine::Image>& button) {
    engine::Transform& t = button->transform();
    const bool on = t.GetChild(0).object().activeSelf(), off = t.GetChild(1).object().activeSelf();
    EXPECT_NE(on, off) << button->object().name << " shows one look";
    return on;
  }

  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::OpenInMemory();
  engine::Engine engine;
  engine::SceneObject* row = nullptr;
};

TEST_F(SettingsUIOldTest, ItWakesToTheRecordsSwitches) {
  struct Case {
    int isSound, isVibro;
    float volume;
    int taps;  // switching vibration on confirms with a light tap
  };
  const Case cases[] = {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "isSound " << c.isSound << ", isVibro " << c.isVibro);
    SLS::Reset();
    Haptics::Reset();
    SLS::Data().isSound.SetValue(c.isSound);
    SLS::Data().isVibro.SetValue(c.isVibro);
    SettingsUIOld& panel = Build();
    EXPECT_EQ(panel.isSound, c.isSound == 1);
    EXPECT_EQ(panel.isVibro, c.isVibro == 1);
    EXPECT_EQ(ShowsOn(panel.soundBtn), c.isSound == 1);
    EXPECT_EQ(ShowsOn(panel.vibroBtn), c.isVibro == 1);
    EXPECT_EQ(engine::AudioListener::volume.load(), c.volume);
    EXPECT_EQ(Haptics::enabled, c.isVibro == 1);
    EXPECT_EQ(Haptics::lightTaps, c.taps);
    engine.Destroy(*row);
    engine.Destroy(panel.object());
    engine.Frame(0.02f);
  }
}

TEST_F(SettingsUIOldTest, TheSwitchesFlipTheVolumeAndTheHapticsButLeaveTheRecord) {
  SettingsUIOld& panel = Build();
  ASSERT_EQ(Haptics::lightTaps, 1);

  panel.SoundClick();
  EXPECT_FALSE(panel.isSound);
  EXPECT_FALSE(ShowsOn(panel.soundBtn));
  EXPECT_EQ(engine::AudioListener::volume.load(), 0) << "music and effects alike";
  panel.SoundClick();
  EXPECT_TRUE(ShowsOn(panel.soundBtn));
  EXPECT_EQ(engine::AudioListener::volume.load(), 1);

  panel.VibroClick();
  EXPECT_FALSE(panel.isVibro);
  EXPECT_FALSE(ShowsOn(panel.vibroBtn));
  EXPECT_FALSE(Haptics::enabled);
  EXPECT_EQ(Haptics::lightTaps, 1) << "no tap on turning it off";
  panel.VibroClick();
  EXPECT_TRUE(Haptics::enabled);
  EXPECT_EQ(Haptics::lightTaps, 2) << "one tap on turning it on";

  panel.SoundClick();
  panel.VibroClick();
  EXPECT_EQ(SLS::Data().isSound.Value(), 1) << "the switches do not write the record back";
  EXPECT_EQ(SLS::Data().isVibro.Value(), 1);
}

TEST_F(SettingsUIOldTest, ItsMenuButtonShowsAndHidesTheRow) {
  SettingsUIOld& panel = Build();
  panel.ShowSettings();
  EXPECT_FALSE(row->activeSelf());
  panel.ShowSettings();
  EXPECT_TRUE(row->activeSelf());
  EXPECT_TRUE(ShowsOn(panel.soundBtn)) << "the looks survive the row's hiding";
}

}  // namespace
}  // namespace pursuit
