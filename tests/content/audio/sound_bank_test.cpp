#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "content/audio/music.h"
#include "content/audio/sound_bank.h"
#include "content/audio/sound_effects.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "tests/support/record_store.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_manager.h"
#include "game/record/data.h"

namespace pursuit::content {
namespace {

constexpr int kRate = 48000;
using Samples = std::span<const float>;

float Peak(Samples s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}
float Rms(Samples s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}
// How much of b's shape a holds: 1 for the same sound, near 0 for unrelated ones.
float Similarity(Samples a, Samples b) {
  const size_t n = std::min(a.size(), b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += static_cast<double>(a[i]) * b[i];
    aa += static_cast<double>(a[i]) * a[i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  return aa > 0 && bb > 0 ? static_cast<float>(std::abs(ab) / std::sqrt(aa * bb)) : 0.0f;
}
// The step from the last sample to the first (and the change of slope there) is no bigger
// than the steps the clip takes inside itself, and the end still sounds.
void ExpectSeamless(const engine::AudioClip& clip) {
  SCOPED_TRACE(clip.name());
  Samples s = clip.data();
  ASSERT_GT(s.size(), 3u);
  std::vector<float> steps, bends;
  for (size_t i = 2; i < s.size(); ++i) {
    steps.push_back(std::abs(s[i] - s[i - 1]));
    bends.push_back(std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
  }
  auto high = [](std::vector<float> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() * 999 / 1000), v.end());
    return v[v.size() * 999 / 1000];
  };
  const size_t n = s.size();
  EXPECT_LE(std::abs(s[0] - s[n - 1]), high(steps));
  EXPECT_LE(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), high(bends));
  EXPECT_LE(std::abs(s[1] - 2 * s[0] + s[n - 1]), high(bends));
  EXPECT_GT(Rms(s.last(kRate / 4)), 0.2f * Rms(s)) << "the loop fades out before its end";
}

TEST(SoundBankTest, EveryEffectIsShortAudibleAndBelowClipping) {
  const SoundBank& bank = SoundBank::Get();
  for (int i = 0; i < SoundCollectionCount; ++i) {
    const auto s = static_cast<SoundCollection>(i);
    SCOPED_TRACE(Name(s));
    ASSERT_TRUE(bank.SoundClip(s));
    const engine::AudioClip& clip = bank.Sound(s);
    EXPECT_EQ(clip.name(), Name(s));
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_GT(clip.length(), 0.03);
    EXPECT_LE(clip.length(), 2.0);
    EXPECT_LE(Peak(clip.data()), 0.9f);
    EXPECT_GT(Rms(clip.data()), 0.03f);
    if (IsLoop(s)) {
      ExpectSeamless(clip);
    } else {  // no click when it starts or when it ends
      EXPECT_LT(std::abs(clip.data().front()), 1e-3f);
      EXPECT_LT(std::abs(clip.data().back()), 1e-3f);
    }
  }
}

TEST(SoundBankTest, EffectsAreDistinct) {
  const SoundBank& bank = SoundBank::Get();
  for (int i = 0; i < SoundCollectionCount; ++i)
    for (int j = i + 1; j < SoundCollectionCount; ++j) {
      const auto a = static_cast<SoundCollection>(i), b = static_cast<SoundCollection>(j);
      EXPECT_LT(Similarity(bank.Sound(a).data(), bank.Sound(b).data()), 0.5f) << Name(a) << " and " << Name(b);
    }
}

TEST(SoundBankTest, SameSoundsOnEveryRun) {
  const SoundBank& bank = SoundBank::Get();
  for (int i = 0; i < SoundCollectionCount; ++i) {
    const auto s = static_cast<SoundCollection>(i);
    const synth::Buffer again = MakeSound(s);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), bank.Sound(s).data().begin(), bank.Sound(s).data().end())) << Name(s);
  }
  const synth::Buffer track = RenderSong(LevelSongs()[0]);
  Samples played = bank.LevelMusic()[0]->data();
  EXPECT_TRUE(std::equal(track.begin(), track.end(), played.begin(), played.end()));
}

TEST(SoundBankTest, MusicIsMadeAtFirstPlay) {
  SoundBank fresh;
  for (const auto* list : {&fresh.HubMusic(), &fresh.LevelMusic()})
    for (const ClipPtr& clip : *list) {
      EXPECT_FALSE(clip->isReady()) << clip->name();
      EXPECT_GE(clip->length(), 30.0) << clip->name();  // known before it is made
    }
}

TEST(SoundBankTest, MusicTracksLoopForHalfAMinuteWithoutASeam) {
  const SoundBank& bank = SoundBank::Get();
  ASSERT_GE(bank.HubMusic().size(), 2u);
  ASSERT_GE(bank.LevelMusic().size(), 2u);
  std::vector<ClipPtr> all = bank.HubMusic();
  all.insert(all.end(), bank.LevelMusic().begin(), bank.LevelMusic().end());
  for (const ClipPtr& clip : all) {
    SCOPED_TRACE(clip->name());
    EXPECT_GE(clip->length(), 30.0);
    EXPECT_EQ(static_cast<int64_t>(clip->data().size()), clip->samples());
    EXPECT_LE(Peak(clip->data()), 0.9f);
    EXPECT_GT(Rms(clip->data()), 0.05f);
    ExpectSeamless(*clip);
  }
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_LT(Similarity(all[i]->data(), all[j]->data()), 0.5f) << all[i]->name() << " and " << all[j]->name();
}

TEST(SoundBankTest, LevelMusicIsBusierThanHubMusic) {
  // Onsets per second: 10 ms windows whose energy jumps well above the window before.
  auto onsetRate = [](Samples s) {
    const size_t w = kRate / 100;
    int onsets = 0;
    float before = 0;
    for (size_t at = 0; at + w <= s.size(); at += w) {
      const float e = Rms(s.subspan(at, w));
      if (e > 1.5f * before + 0.01f) ++onsets;
      before = e;
    }
    return static_cast<float>(onsets) * kRate / static_cast<float>(s.size());
  };
  const SoundBank& bank = SoundBank::Get();
  float busiestHub = 0;
  for (const ClipPtr& clip : bank.HubMusic()) busiestHub = std::max(busiestHub, onsetRate(clip->data()));
  for (const ClipPtr& clip : bank.LevelMusic()) EXPECT_GT(onsetRate(clip->data()), busiestHub) << clip->name();
}

class BuildAudioTest : public ::testing::Test {
 protected:
  testing::RecordStore record;
  engine::Engine e;
  engine::AudioSystem audio{e};
};

TEST_F(BuildAudioTest, BuildsBothManagersWithTheirSources) {
  engine::Scene& scene = e.CreateScene("Main", 0);
  BuildAudio(scene);
  const SoundBank& bank = SoundBank::Get();

  ASSERT_EQ(scene.roots().size(), 2u);
  EXPECT_EQ(scene.roots()[0]->name, "MusicManager");
  EXPECT_EQ(scene.roots()[1]->name, "SoundManager");
  MusicManager* music = MusicManager::Instance();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->AudioSource);
  EXPECT_TRUE(music->AudioSource->loop);
  EXPECT_EQ(music->hub, bank.HubMusic());
  EXPECT_EQ(music->level, bank.LevelMusic());

  SoundManager* sounds = SoundManager::Instance();
  ASSERT_NE(sounds, nullptr);
  for (int i = 0; i < SoundCollectionCount; ++i) {
    const auto s = static_cast<SoundCollection>(i);
    SCOPED_TRACE(Name(s));
    ASSERT_TRUE(sounds->Clips[i]);
    EXPECT_EQ(sounds->Clips[i]->object().name, Name(s));
    EXPECT_EQ(sounds->Clips[i]->clip, bank.SoundClip(s));
    EXPECT_EQ(sounds->Clips[i]->loop, IsLoop(s));
  }

  music->Init();
  EXPECT_TRUE(music->AudioSource->isPlaying());
  sounds->Play(SoundCollection::POLICE_CAR);
  EXPECT_TRUE(sounds->Clips[static_cast<int>(SoundCollection::POLICE_CAR)]->isPlaying());
  std::vector<float> out(2 * 512);
  audio.Mix(out.data(), 512);
  EXPECT_GT(Peak(out), 0.0f);
}

}  // namespace
}  // namespace pursuit::content
