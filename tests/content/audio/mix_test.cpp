// The game's own sounds through the mixer, as a phone would play them: loud moments keep
// below full scale, and stops, restarts and track changes do not click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "content/audio/music.h"
#include "content/audio/sound_bank.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "game/audio/music_manager.h"
#include "game/audio/music_mode.h"
#include "game/audio/sound_manager.h"
#include "game/record/data.h"
#include "tests/support/record_store.h"

namespace pursuit::content {
namespace {

// Frames in one mixing call. The mixer writes two floats a frame, left then right, so a buffer for
// one block holds 1024 floats.
constexpr int kBlock = 512;

class MixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio.SetDeviceDriven(true);
    BuildAudio(e.CreateScene("Main", 0));
    audio.WaitForClips();
    e.Frame(0);
    sounds = SoundManager::Instance();
    music = MusicManager::Instance();
  }
  // Mixes seconds of audio in device blocks, a frame before each (which makes the music's
  // pages); the left channel of it.
  std::vector<float> Mix(double seconds) {
    const int frames = static_cast<int>(seconds * engine::AudioSystem::SampleRate);
    std::vector<float> left;
    std::vector<float> block(2 * kBlock);
    for (int done = 0; done < frames; done += kBlock) {
      const int n = std::min(kBlock, frames - done);
      e.Frame(0);
      audio.Mix(block.data(), n);
      for (int i = 0; i < n; ++i) left.push_back(block[2 * i]);
    }
    return left;
  }
  static float LargestStep(const std::vector<float>& s, size_t from, size_t to) {
    float step = 0;
    for (size_t i = std::max<size_t>(from, 1); i < std::min(to, s.size()); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
  }

  testing::RecordStore record;
  engine::Engine e;
  engine::AudioSystem audio{e};
  SoundManager* sounds = nullptr;
  MusicManager* music = nullptr;
};

// What a player hears of a track made as it plays is the whole track's samples, to the bit,
// past its loop point: the same play on two mixers, one of the samples kept whole.
TEST(MusicStreamTest, TheStreamedTrackIsTheWholeRenderingBitForBitAcrossItsLoop) {
  const Song& song = HubSongs()[0];
  SoundBank bank;
  const ClipPtr streamed = bank.HubMusic()[0];
  ASSERT_EQ(streamed->name(), song.name);
  const auto whole = std::make_shared<const engine::AudioClip>("whole", 1, RenderSong(song));
  engine::Mixer a, b;
  const int va = a.AddVoice(engine::AudioBus::Music), vb = b.AddVoice(engine::AudioBus::Music);
  a.Play(va, whole, 0.6f, true);
  streamed->Prepare();
  b.Play(vb, streamed, 0.6f, true);
  std::vector<float> want(2 * kBlock), got(2 * kBlock);
  const int64_t past = song.frames() + 2 * engine::AudioSystem::SampleRate;
  for (int64_t done = 0; done < past; done += kBlock) {
    b.ServeStreams(std::llround(engine::AudioSystem::StreamAheadSeconds * engine::AudioSystem::SampleRate),
                   engine::AudioSystem::StreamPagesPerFrame);
    a.Render(want.data(), kBlock, 1.0f);
    b.Render(got.data(), kBlock, 1.0f);
    ASSERT_EQ(std::memcmp(want.data(), got.data(), want.size() * sizeof(float)), 0) << "at frame " << done;
  }
}

// Loud moments of a chase, each mixed for two seconds from a fresh game.
TEST(MixMomentsTest, LoudMomentsStayBelowFullScale) {
  using S = SoundCollection;
  const std::vector<std::vector<S>> moments = {
      {S::HELICOPTER, S::BURST_SHOOT_LOOP, S::MINE_EXPLODE, S::ROCKET_LAUNCH, S::SNIPER_SHOOT, S::GUN_SHOOT, S::POLICE_CAR},
      {S::POLICE_CAR, S::GUN_SHOOT},
      {S::MINE_EXPLODE, S::MINE_EXPLODE, S::AIR_DEFLATE, S::PLACE_BARRIER},
  };
  for (size_t m = 0; m < moments.size(); ++m) {
    SCOPED_TRACE(m);
    testing::RecordStore record;
    engine::Engine engine;
    engine::AudioSystem system{engine};
    system.SetDeviceDriven(true);
    BuildAudio(engine.CreateScene("Main", 0));
    engine.Frame(0);
    MusicManager::Instance()->SetMusicMode(MusicMode::Level);
    MusicManager::Instance()->Init();
    for (S s : moments[m]) SoundManager::Instance()->Play(s);
    system.WaitForClips();
    float peak = 0;
    long atFullScale = 0;
    std::vector<float> block(2 * kBlock);
    for (int done = 0; done < 2 * engine::AudioSystem::SampleRate; done += kBlock) {
      engine.Frame(0);
      system.Mix(block.data(), kBlock);
      for (float x : block) {
        peak = std::max(peak, std::abs(x));
        atFullScale += std::abs(x) >= 1.0f;
      }
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);  // and still loud
    EXPECT_EQ(atFullScale, 0);
  }
}

// Loops stopped at a dozen moments: the output may not jump by more than the sounds
// themselves step from sample to sample.
TEST_F(MixTest, StopsDoNotClick) {
  float worst = 0, natural = 0;
  for (int k = 0; k < 12; ++k) {
    sounds->Play(SoundCollection::HELICOPTER);
    sounds->Play(SoundCollection::BURST_SHOOT_LOOP);
    // Twelve lengths from 0.05 s to about 0.24 s, so the stops fall at different points of the two
    // waveforms.
    std::vector<float> out = Mix(0.05 + 0.0173 * k);
    const size_t at = out.size();
    // The 480 samples before the stop give the natural step size. The mix must be at least that
    // long, because at is unsigned and the subtraction would wrap.
    natural = std::max(natural, LargestStep(out, at - 480, at));
    sounds->Stop(SoundCollection::HELICOPTER);
    sounds->Stop(SoundCollection::BURST_SHOOT_LOOP);
    std::vector<float> after = Mix(0.05);
    out.insert(out.end(), after.begin(), after.end());
    worst = std::max(worst, LargestStep(out, at, at + 48));
    // By the end of the 0.05 s after the stop the output is exactly silent, so the next round
    // starts from nothing.
    EXPECT_EQ(out.back(), 0.0f);
  }
  EXPECT_LE(worst, natural + 0.02f);
}

TEST_F(MixTest, RestartsAndTrackChangesDoNotClick) {
  music->Init();
  sounds->Play(SoundCollection::MINE_EXPLODE);
  std::vector<float> out = Mix(0.2);
  float worst = 0, natural = 0;
  // Takes the natural step before the act, performs it, then appends 0.2 s to the same signal. The
  // range from at therefore includes the joint between the last old sample and the first new one.
  auto event = [&](auto act) {
    const size_t at = out.size();
    natural = std::max(natural, LargestStep(out, at - 480, at));
    act();
    std::vector<float> more = Mix(0.2);
    out.insert(out.end(), more.begin(), more.end());
    worst = std::max(worst, LargestStep(out, at, at + 48));
  };
  event([&] { sounds->Play(SoundCollection::MINE_EXPLODE); });
  event([&] { music->SetMusicMode(MusicMode::Level); });
  event([&] { music->SetMusicMode(MusicMode::Hub); });
  event([&] { SLS::Data().MusicEnabled.SetValue(false); });
  EXPECT_LE(worst, natural + 0.02f);
}

}  // namespace
}  // namespace pursuit::content
