#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/key_value_store.h"
#include "tests/support/record_store.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_manager.h"
#include "game/record/data.h"

namespace pursuit {
namespace {

using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;
// At 48000 samples a second one frame moves a playing source by 1200 samples, and the delays
// scheduled below come out as whole frames.
constexpr float kFrame = 1.0f / 40;

// Each clip has 96000 samples, which is 80 frames, so the short runs in these tests stay inside
// the first pass. Every call builds new clips, so the hub and level lists share none and Holds()
// can tell them apart by pointer.
Clips Tracks(const char* prefix, int count) {
  Clips out;
  for (int i = 0; i < count; ++i)
    out.push_back(std::make_shared<const engine::AudioClip>(prefix + std::to_string(i), 1, std::vector<float>(48000 * 2, 0.1f)));
  return out;
}
bool Holds(const Clips& list, const std::shared_ptr<const engine::AudioClip>& clip) {
  return std::find(list.begin(), list.end(), clip) != list.end();
}

// The main scene's two audio objects on an in-memory store.
class AudioManagersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::Seed(7);

    music = &AddMusicManager();
    engine::SceneObject& so = e.CreateObject("SoundManager");
    sounds = &so.AddComponent<SoundManager>();
    for (int i = 0; i < SoundCollectionCount; ++i) {
      auto& source = e.CreateObject("effect", &so.transform()).AddComponent<engine::AudioSource>();
      // Half a second, or 20 frames: long enough that an effect found silent earlier was stopped
      // rather than finished.
      source.clip = std::make_shared<const engine::AudioClip>("effect", 1, std::vector<float>(24000, 0.1f));
      source.loop = static_cast<SoundCollection>(i) == SoundCollection::HELICOPTER;
      sounds->Clips[i] = source;
    }
  }
  MusicManager& AddMusicManager() {
    engine::SceneObject& o = e.CreateObject("MusicManager");
    // The manager is already awake when its source and lists are set, so they must be in place
    // before Init() picks a track.
    MusicManager& m = o.AddComponent<MusicManager>();
    auto& source = o.AddComponent<engine::AudioSource>();
    source.loop = true;
    m.AudioSource = source;
    m.hub = hubTracks;
    m.level = levelTracks;
    return m;
  }
  engine::AudioSource& MusicSource() { return *music->AudioSource; }
  engine::AudioSource& Effect(SoundCollection s) { return *sounds->Clips[static_cast<int>(s)]; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kFrame);
  }

  // The store comes first so that it is there before the engine and goes after it.
  testing::RecordStore record;
  engine::Engine e;
  engine::AudioSystem audio{e};
  Clips hubTracks = Tracks("hub", 3);
  Clips levelTracks = Tracks("level", 3);
  MusicManager* music = nullptr;
  SoundManager* sounds = nullptr;
};

TEST_F(AudioManagersTest, InitPlaysAHubTrackAndFollowsTheMusicSwitch) {
  music->Init();
  ASSERT_TRUE(MusicSource().isPlaying());
  EXPECT_TRUE(Holds(hubTracks, MusicSource().clip));
  Frames(10);

  SLS::Data().MusicEnabled.SetValue(false);
  EXPECT_FALSE(MusicSource().isPlaying());  // at once, not at the next frame

  // On again: a new random pick of the current mode, from its beginning. Seeded so the
  // pick differs from the track that played.
  auto before = MusicSource().clip;
  // Searches for a seed whose first draw gives another track, then seeds again because the trial
  // draw used that number up.
  for (uint64_t seed = 1;; ++seed) {
    engine::Random::Seed(seed);
    if (hubTracks[engine::Random::CosmeticRange(0, 3)] != before) {
      engine::Random::Seed(seed);
      break;
    }
  }
  SLS::Data().MusicEnabled.SetValue(true);
  EXPECT_TRUE(MusicSource().isPlaying());
  EXPECT_NE(MusicSource().clip, before);
  EXPECT_TRUE(Holds(hubTracks, MusicSource().clip));
  EXPECT_EQ(MusicSource().timeSamples(), 0);

  // Init again does not double the subscription: one write, one pick.
  music->Init();
  // The switch is already true, and writing it once more must still cause a pick. Replaying the
  // first draw of the seed gives the same track; a second subscription would draw again and leave
  // the second pick playing.
  const uint64_t probe = 99;
  engine::Random::Seed(probe);
  SLS::Data().MusicEnabled.SetValue(true);
  const auto picked = MusicSource().clip;
  engine::Random::Seed(probe);
  EXPECT_EQ(hubTracks[engine::Random::CosmeticRange(0, 3)], picked);
}

TEST_F(AudioManagersTest, InitWithMusicOffStaysSilent) {
  SLS::Data().MusicEnabled.SetValue(false);
  music->Init();
  EXPECT_FALSE(MusicSource().isPlaying());
  music->SetMusicMode(MusicMode::Level);  // the mode changes, the music stays off
  EXPECT_EQ(music->MusicMode(), MusicMode::Level);
  EXPECT_FALSE(MusicSource().isPlaying());
}

TEST_F(AudioManagersTest, ModeSwitchStartsOneTrackOfTheNewList) {
  music->Init();
  Frames(8);
  const auto hubTrack = MusicSource().clip;
  const int64_t hubPosition = MusicSource().timeSamples();
  // Only a position above zero can show that the track went on, as a restart would be back at 0.
  ASSERT_GT(hubPosition, 0);

  music->SetMusicMode(MusicMode::Hub);  // already Hub: the track goes on
  EXPECT_EQ(MusicSource().clip, hubTrack);
  EXPECT_EQ(MusicSource().timeSamples(), hubPosition);

  music->SetMusicMode(MusicMode::Level);
  EXPECT_EQ(music->MusicMode(), MusicMode::Level);
  EXPECT_TRUE(Holds(levelTracks, MusicSource().clip));
  Frames(8);
  const auto levelTrack = MusicSource().clip;
  const int64_t levelPosition = MusicSource().timeSamples();

  music->SetMusicMode(MusicMode::Level);  // the next level keeps the track
  EXPECT_EQ(MusicSource().clip, levelTrack);
  EXPECT_EQ(MusicSource().timeSamples(), levelPosition);
  // One voice means that the level track replaced the hub track rather than playing over it.
  EXPECT_EQ(audio.playingVoices(), 1);
  EXPECT_EQ(Name(music->MusicMode()), "Level");
}

// The track is a cosmetic choice: picking one, or none with music off, leaves the game's
// own random numbers where they were.
TEST_F(AudioManagersTest, TrackPicksLeaveTheGamesRandomnessAlone) {
  engine::Random::Seed(5);
  const float expected = engine::Random::Value();
  engine::Random::Seed(5);
  music->Init();
  // Writes false, true, false, true: two more picks after the one in Init(), and the mode switch
  // below adds another. Value() must still give the first number of seed 5.
  for (int i = 0; i < 4; ++i) SLS::Data().MusicEnabled.SetValue(i % 2 == 1);
  music->SetMusicMode(MusicMode::Level);
  EXPECT_EQ(engine::Random::Value(), expected);
}

TEST_F(AudioManagersTest, StopStopsTheMusic) {
  music->Init();
  music->Stop();
  EXPECT_FALSE(MusicSource().isPlaying());
}

// Sound off silences at once what plays, the rotor's loop too (Stop alone, gated by the
// switch, would have left it droning to the end of the level); sound on again brings back
// the loops whose owners have not stopped them, but no one-shot.
TEST_F(AudioManagersTest, SoundOffSilencesEveryEffectAndSoundOnBringsBackTheWantedLoops) {
  sounds->Init();
  sounds->Play(SoundCollection::HELICOPTER);
  sounds->Play(SoundCollection::GUN_SHOOT);
  ASSERT_TRUE(Effect(SoundCollection::HELICOPTER).isPlaying());

  SLS::Data().SoundEnabled.SetValue(false);
  EXPECT_EQ(audio.playingVoices(), 0);
  sounds->Play(SoundCollection::GUN_SHOOT);
  sounds->PlayButtonClick();
  sounds->PlaySheduled(SoundCollection::VICTORY, 0.1f);
  EXPECT_EQ(audio.playingVoices(), 0);

  SLS::Data().SoundEnabled.SetValue(true);
  EXPECT_TRUE(Effect(SoundCollection::HELICOPTER).isPlaying());
  EXPECT_EQ(Effect(SoundCollection::HELICOPTER).timeSamples(), 0);
  EXPECT_EQ(audio.playingVoices(), 1);
  Frames(2);
  SLS::Data().SoundEnabled.SetValue(true);  // a write of the same value restarts nothing
  EXPECT_EQ(Effect(SoundCollection::HELICOPTER).timeSamples(), 2 * 1200);
  sounds->PlayButtonClick();
  EXPECT_TRUE(Effect(SoundCollection::BUTTON_CLICK).isPlaying());
}

// The owner's Stop while sound is off still counts: the loop stays silent when sound returns.
// A loop asked for while sound was off starts when it is switched on.
TEST_F(AudioManagersTest, ALoopStoppedOrStartedWhileSoundIsOffIsHeardAsItsOwnerLeftIt) {
  sounds->Init();
  sounds->Play(SoundCollection::HELICOPTER);
  SLS::Data().SoundEnabled.SetValue(false);
  sounds->Stop(SoundCollection::HELICOPTER);
  SLS::Data().SoundEnabled.SetValue(true);
  EXPECT_FALSE(Effect(SoundCollection::HELICOPTER).isPlaying());

  SLS::Data().SoundEnabled.SetValue(false);
  sounds->Play(SoundCollection::HELICOPTER);
  EXPECT_FALSE(Effect(SoundCollection::HELICOPTER).isPlaying());
  SLS::Data().SoundEnabled.SetValue(true);
  EXPECT_TRUE(Effect(SoundCollection::HELICOPTER).isPlaying());
  sounds->Stop(SoundCollection::HELICOPTER);
  EXPECT_FALSE(Effect(SoundCollection::HELICOPTER).isPlaying());
}

TEST_F(AudioManagersTest, PlayOfAPlayingEffectRestartsIt) {
  sounds->Play(SoundCollection::GUN_SHOOT);
  Frames(5);
  ASSERT_EQ(Effect(SoundCollection::GUN_SHOOT).timeSamples(), 5 * 1200);
  sounds->Play(SoundCollection::GUN_SHOOT);
  EXPECT_EQ(Effect(SoundCollection::GUN_SHOOT).timeSamples(), 0);
  EXPECT_TRUE(Effect(SoundCollection::GUN_SHOOT).isPlaying());
}

TEST_F(AudioManagersTest, ScheduledEffectsCountFromTheAudioClock) {
  // Moves the audio clock off zero: were 0.25 s taken as a time on the clock, VICTORY would start
  // after 7 more frames instead of 10.
  Frames(3);
  sounds->PlaySheduled(SoundCollection::VICTORY, 0.25f);          // 10 frames
  sounds->PlaySheduled(SoundCollection::DEFEAT, 0.0f, 0.125f);    // 5 frames
  engine::AudioSource& victory = Effect(SoundCollection::VICTORY);
  engine::AudioSource& defeat = Effect(SoundCollection::DEFEAT);
  Frames(5);
  // Its clip would have 15 frames left, so it was the end time that silenced it.
  EXPECT_FALSE(defeat.isPlaying());
  Frames(5);
  EXPECT_TRUE(victory.isPlaying());
  // Position 0 after ten frames and 1200 after eleven pin the start to the frame boundary.
  EXPECT_EQ(victory.timeSamples(), 0);
  Frames(1);
  EXPECT_EQ(victory.timeSamples(), 1200);
}

TEST_F(AudioManagersTest, MissingEffectSourcesAreSkipped) {
  // A null slot and, further down, a value beyond the table are both passed over without starting
  // a voice.
  sounds->Clips[static_cast<int>(SoundCollection::marge_1)] = nullptr;
  sounds->Play(SoundCollection::marge_1);
  sounds->Stop(SoundCollection::marge_1);
  sounds->PlaySheduled(SoundCollection::marge_1, 0.1f, 0.2f);
  sounds->Play(static_cast<SoundCollection>(99));
  EXPECT_EQ(audio.playingVoices(), 0);
}

TEST_F(AudioManagersTest, FirstManagerToWakeIsTheInstance) {
  MusicManager& second = AddMusicManager();
  engine::SceneObject& so = e.CreateObject("SoundManager2");
  SoundManager& secondSounds = so.AddComponent<SoundManager>();
  EXPECT_EQ(MusicManager::Instance(), music);
  EXPECT_EQ(SoundManager::Instance(), sounds);

  // Once the first is gone, the next use finds the one left.
  e.Destroy(music->object());
  e.Destroy(sounds->object());
  // From this frame on music and sounds point to destroyed managers and must not be used.
  e.Frame(kFrame);
  EXPECT_EQ(MusicManager::Instance(), &second);
  EXPECT_EQ(SoundManager::Instance(), &secondSounds);
}

TEST_F(AudioManagersTest, EmptyTrackListPlaysNothing) {
  music->hub.clear();
  music->Init();
  EXPECT_FALSE(MusicSource().isPlaying());
}

}  // namespace
}  // namespace pursuit
