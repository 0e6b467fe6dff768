// The game's own sounds through the mixer, as a phone would play them: loud moments keep
// below full scale, and stops, restarts and track changes do not click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

constexpr int kBlock = 512;

struct Stats {
  float peak = 0;
  long atFullScale = 0;
  long samples = 0;
};

class MixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio.SetDeviceDriven(true);
    BuildAudio(e.CreateScene("Main", 0));
    e.Frame(0);
    sounds = SoundManager::Instance();
    music = MusicManager::Instance();
  }
  // Mixes seconds of audio in device blocks; the left channel of it.
  std::vector<float> Mix(double seconds, Stats* stats = nullptr) {
    const int frames = static_cast<int>(seconds * engine::AudioSystem::SampleRate);
    std::vector<float> left;
    std::vector<float> block(2 * kBlock);
    for (int done = 0; done < frames; done += kBlock) {
      const int n = std::min(kBlock, frames - done);
      audio.Mix(block.data(), n);
      for (int i = 0; i < 2 * n; ++i) {
        if (stats) {
          stats->peak = std::max(stats->peak, std::abs(block[i]));
          stats->atFullScale += std::abs(block[i]) >= 1.0f;
          ++stats->samples;
        }
        if (i % 2 == 0) left.push_back(block[i]);
      }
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

TEST_F(MixTest, BusyChaseStaysBelowFullScale) {
  music->SetMusicMode(MusicMode::Level);
  music->Init();
  for (SoundCollection s : {SoundCollection::HELICOPTER, SoundCollection::BURST_SHOOT_LOOP, SoundCollection::MINE_EXPLODE,
                            SoundCollection::ROCKET_LAUNCH, SoundCollection::SNIPER_SHOOT, SoundCollection::GUN_SHOOT,
                            SoundCollection::POLICE_CAR})
    sounds->Play(s);
  Stats stats;
  Mix(2.0, &stats);
  EXPECT_LT(stats.peak, 1.0f);
  EXPECT_EQ(stats.atFullScale, 0);
}

// Loops stopped at a dozen moments: the output may not jump by more than the sounds
// themselves step from sample to sample.
TEST_F(MixTest, StopsDoNotClick) {
  float worst = 0, natural = 0;
  for (int k = 0; k < 12; ++k) {
    sounds->Play(SoundCollection::HELICOPTER);
    sounds->Play(SoundCollection::BURST_SHOOT_LOOP);
    std::vector<float> out = Mix(0.05 + 0.0173 * k);
    const size_t at = out.size();
    natural = std::max(natural, LargestStep(out, at - 480, at));
    sounds->Stop(SoundCollection::HELICOPTER);
    sounds->Stop(SoundCollection::BURST_SHOOT_LOOP);
    std::vector<float> after = Mix(0.05);
    out.insert(out.end(), after.begin(), after.end());
    worst = std::max(worst, LargestStep(out, at, at + 48));
    EXPECT_EQ(out.back(), 0.0f);
  }
  EXPECT_LE(worst, natural + 0.02f);
}

TEST_F(MixTest, RestartsAndTrackChangesDoNotClick) {
  music->Init();
  sounds->Play(SoundCollection::MINE_EXPLODE);
  std::vector<float> out = Mix(0.2);
  float worst = 0, natural = 0;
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
