/*
 * Measures the game's sound effects and music tracks as plain sample data, then checks the scene
 * objects that play them. Most tests read one shared bank and judge its clips with the helpers
 * near the top: peak, loudness, offset, likeness of two clips and smoothness of a loop's seam.
 * Tests about clips not made yet build a bank of their own, because the shared one may have made
 * its clips for an earlier test. The last tests build both audio managers into a scene, compare
 * their clips with the bank's, and run the game first without a device and then with one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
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

// Samples in one second of one channel. The tests derive their windows from it: kRate / 4 is 12000
// samples or 250 ms, kRate / 100 is 480 or 10 ms, kRate / 200 is 240 or 5 ms.
constexpr int kRate = 48000;
using Samples = std::span<const float>;

// One bank for the whole file, so each clip is made once for all the tests.
const SoundBank& Bank() {
  // Built at the first call and alive until the program ends, so the reference outlives each test
  // that takes it.
  static const SoundBank bank;
  return bank;
}

// Every sample of the clip, read as a device would have it made, streamed or not.
std::vector<float> Whole(const engine::AudioClip& clip) {
  // The buffer holds samples times channels, while Read is asked for samples per channel.
  std::vector<float> out(static_cast<size_t>(clip.samples() * clip.channels()));
  clip.Read(0, clip.samples(), out.data());
  return out;
}

float Peak(Samples s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}
float Rms(Samples s) {
  // Summed in double: a track of 30 s adds up 1,440,000 small squares, and a float total would
  // lose the late ones to rounding.
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}
// How much of b's shape a holds: 1 for the same sound, near 0 for unrelated ones.
float Similarity(Samples a, Samples b) {
  // A normalised dot product over the shorter length, so loudness cancels out. Samples are
  // compared at equal positions, so the same sound shifted in time can score low.
  const size_t n = std::min(a.size(), b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += static_cast<double>(a[i]) * b[i];
    aa += static_cast<double>(a[i]) * a[i];
    bb += static_cast<double>(b[i]) * b[i];
  }
  // The sign is dropped, so an inverted copy counts as the same sound: {1, 0} against {-2, 0}
  // gives 2 / sqrt(1 * 4) = 1. A silent input gives 0 instead of a division by zero.
  return aa > 0 && bb > 0 ? static_cast<float>(std::abs(ab) / std::sqrt(aa * bb)) : 0.0f;
}
// The step from the last sample to the first (and the change of slope there) is no bigger
// than the steps the clip takes inside itself, and the end still sounds.
void ExpectSeamless(const engine::AudioClip& clip) {
  SCOPED_TRACE(clip.name());
  const std::vector<float> s = Whole(clip);
  // The seam checks reach two samples in from either end. A failed assertion here leaves this
  // helper but not the test that called it.
  ASSERT_GT(s.size(), 3u);
  std::vector<float> steps, bends;
  // A bend needs the two samples before it, hence the start at 2. On a straight ramp the bend is 0
  // however steep the step.
  for (size_t i = 2; i < s.size(); ++i) {
    steps.push_back(std::abs(s[i] - s[i - 1]));
    bends.push_back(std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
  }
  auto high = [](std::vector<float> v) {
    // The limit is the 99.9th percentile, not the maximum, so a few rare jumps inside the clip
    // can't excuse a bad seam. With 47998 steps the index is 47950, leaving 47 at or above the
    // limit. The vector is taken by value because nth_element reorders it.
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() * 999 / 1000), v.end());
    return v[v.size() * 999 / 1000];
  };
  const size_t n = s.size();
  EXPECT_LE(std::abs(s[0] - s[n - 1]), high(steps));
  // Two bends straddle the seam: this one is centred on the last sample, the next on the first.
  EXPECT_LE(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), high(bends));
  EXPECT_LE(std::abs(s[1] - 2 * s[0] + s[n - 1]), high(bends));
  // last() needs 12000 samples to be there, so a loop passed in must run at least a quarter of a
  // second.
  EXPECT_GT(Rms(Samples(s).last(kRate / 4)), 0.2f * Rms(s)) << "the loop fades out before its end";
}

TEST(SoundBankTest, EveryEffectIsShortAudibleAndBelowClipping) {
  const SoundBank& bank = Bank();
  for (int i = 0; i < SoundCollectionCount; ++i) {
    const auto s = static_cast<SoundCollection>(i);
    SCOPED_TRACE(Name(s));
    // Asserted first, since the next line uses the clip itself.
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

// A phone's speaker gives little below 300 Hz: a two-pole high-pass there.
float PhoneLossDb(Samples s) {
  // The filter carries state from sample to sample, so each call starts a new one and feeds it in
  // order.
  synth::Svf phone;
  phone.Set(300, 0.7071f);
  std::vector<float> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) out[i] = phone.High(s[i]);
  // 0 dB means nothing was lost; half the amplitude left would read about -6 dB.
  return 20 * std::log10(Rms(out) / Rms(s));
}
float Mean(Samples s) {
  double sum = 0;
  for (float x : s) sum += x;
  return s.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(s.size()));
}

TEST(SoundBankTest, EffectsCarryNoOffsetAndWeaponsKeepTheirBodyOnAPhone) {
  const SoundBank& bank = Bank();
  for (int i = 0; i < SoundCollectionCount; ++i) {
    const auto s = static_cast<SoundCollection>(i);
    Samples data = bank.Sound(s).data();
    // The limit scales with the clip's own loudness: at an RMS of 0.1 the mean must stay below
    // 0.002.
    EXPECT_LT(std::abs(Mean(data)), 0.02f * Rms(data)) << Name(s);
  }
  // A loss of 4 dB leaves about 63% of the amplitude.
  for (SoundCollection s : {SoundCollection::SNIPER_SHOOT, SoundCollection::GUN_SHOOT, SoundCollection::MINE_EXPLODE,
                            SoundCollection::BURST_SHOOT_LOOP, SoundCollection::BURST_SHOOT_END, SoundCollection::ROCKET_LAUNCH})
    EXPECT_GT(PhoneLossDb(bank.Sound(s).data()), -4.0f) << Name(s);
}

TEST(SoundBankTest, LengthsAreKnownWithoutMakingTheSounds) {
  for (int i = 0; i < SoundCollectionCount; ++i) {
    const auto s = static_cast<SoundCollection>(i);
    // SoundFrames gives the length up front, so it has to match what MakeSound really produces.
    EXPECT_EQ(static_cast<int64_t>(MakeSound(s).size()), SoundFrames(s)) << Name(s);
  }
  SoundBank fresh;
  for (const ClipPtr& clip : fresh.All()) EXPECT_FALSE(clip->isReady()) << clip->name();
  EXPECT_EQ(fresh.All().size(), SoundCollectionCount + fresh.HubMusic().size() + fresh.LevelMusic().size());
}

TEST(SoundBankTest, EffectsAreDistinct) {
  const SoundBank& bank = Bank();
  for (int i = 0; i < SoundCollectionCount; ++i)
    for (int j = i + 1; j < SoundCollectionCount; ++j) {
      const auto a = static_cast<SoundCollection>(i), b = static_cast<SoundCollection>(j);
      EXPECT_LT(Similarity(bank.Sound(a).data(), bank.Sound(b).data()), 0.5f) << Name(a) << " and " << Name(b);
    }
}

TEST(SoundBankTest, SameSoundsOnEveryRun) {
  const SoundBank& bank = Bank();
  for (int i = 0; i < SoundCollectionCount; ++i) {
    const auto s = static_cast<SoundCollection>(i);
    const synth::Buffer again = MakeSound(s);
    // With both end iterators given, a difference in length fails as well.
    EXPECT_TRUE(std::equal(again.begin(), again.end(), bank.Sound(s).data().begin(), bank.Sound(s).data().end())) << Name(s);
  }
  // The track rendered in one go must equal the same track read through its streamed clip.
  const synth::Buffer track = RenderSong(LevelSongs()[0]);
  const std::vector<float> played = Whole(*bank.LevelMusic()[0]);
  EXPECT_TRUE(std::equal(track.begin(), track.end(), played.begin(), played.end()));
}

TEST(SoundBankTest, MusicIsMadeAtFirstPlay) {
  SoundBank fresh;
  for (const auto* list : {&fresh.HubMusic(), &fresh.LevelMusic()})
    for (const ClipPtr& clip : *list) {
      EXPECT_FALSE(clip->isReady()) << clip->name();
      EXPECT_TRUE(clip->isStreamed()) << clip->name();  // made as it plays, never kept whole
      EXPECT_GE(clip->length(), 30.0) << clip->name();  // known before it is made
    }
}

TEST(SoundBankTest, MusicTracksLoopForHalfAMinuteWithoutASeam) {
  const SoundBank& bank = Bank();
  ASSERT_GE(bank.HubMusic().size(), 2u);
  ASSERT_GE(bank.LevelMusic().size(), 2u);
  std::vector<ClipPtr> all = bank.HubMusic();
  all.insert(all.end(), bank.LevelMusic().begin(), bank.LevelMusic().end());
  std::vector<std::vector<float>> tracks;
  for (const ClipPtr& clip : all) {
    SCOPED_TRACE(clip->name());
    EXPECT_GE(clip->length(), 30.0);
    tracks.push_back(Whole(*clip));
    EXPECT_LE(Peak(tracks.back()), 0.9f);
    EXPECT_GT(Rms(tracks.back()), 0.05f);
    ExpectSeamless(*clip);
  }
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_LT(Similarity(tracks[i], tracks[j]), 0.5f) << all[i]->name() << " and " << all[j]->name();
}

// Exact digital silence inside a loop is heard as a dropout: something sounds all the way
// through, across the loop's seam too.
TEST(SoundBankTest, MusicHasNoDropouts) {
  // A copy, so appending the level tracks leaves the bank's own list alone.
  std::vector<ClipPtr> all = Bank().HubMusic();
  all.insert(all.end(), Bank().LevelMusic().begin(), Bank().LevelMusic().end());
  for (const ClipPtr& clip : all) {
    const std::vector<float> s = Whole(*clip);
    ASSERT_FALSE(s.empty());
    size_t run = 0, longest = 0, at = 0;
    for (size_t i = 0; i < 2 * s.size(); ++i) {  // twice round: a run across the seam counts whole
      run = s[i % s.size()] == 0.0f ? run + 1 : 0;
      // The start is found by going back from the current sample. In a clip of 10 with zeros at 8,
      // 9 and 0, the run reaches 3 at i = 10, so at = (11 - 3) % 10 = 8.
      if (run > longest) longest = run, at = (i + 1 - run) % s.size();
    }
    // At most 240 zero samples in a row, which is 5 ms.
    EXPECT_LE(longest, static_cast<size_t>(kRate / 200))
        << clip->name() << ": " << 1000.0 * static_cast<double>(longest) / kRate << " ms of silence from "
        << static_cast<double>(at) / kRate << " s";
  }
}

TEST(SoundBankTest, MusicCarriesNoOffset) {
  std::vector<ClipPtr> all = Bank().HubMusic();
  all.insert(all.end(), Bank().LevelMusic().begin(), Bank().LevelMusic().end());
  for (const ClipPtr& clip : all) {
    const std::vector<float> s = Whole(*clip);
    EXPECT_LT(std::abs(Mean(s)), 0.02f * Rms(s)) << clip->name();
  }
}

// The walking bass plays the tones of each bar's own chord (then steps toward the next
// root), whatever key the song is in.
TEST(SoundBankTest, WalkingBassPlaysTheChordOfItsBar) {
  for (const Song& song : HubSongs()) {
    if (song.style != Song::Style::Calm || song.variant != 1) continue;
    for (int bar = 0; bar < song.bars; ++bar) {
      SCOPED_TRACE(std::string(song.name) + " bar " + std::to_string(bar));
      // The chord list repeats when the song has more bars than chords.
      const std::vector<int>& chord = song.chords[static_cast<size_t>(bar) % song.chords.size()];
      auto inChord = [&](int midi) {
        // Compares notes regardless of octave: key 65 with tone 11 is 76, which matches a bass
        // note of 64 because 12 divides the difference. A negative difference works too, as its
        // remainder is also 0.
        return std::any_of(chord.begin(), chord.end(), [&](int t) { return (song.key + t - midi) % 12 == 0; });
      };
      const std::array<int, 4> walk = WalkingBass(song, bar);
      EXPECT_EQ(walk[0], BassRoot(song, bar));
      EXPECT_TRUE(inChord(walk[1])) << walk[1];
      EXPECT_TRUE(inChord(walk[2])) << walk[2];
      // One semitone above or below the next root. In the last bar this asks BassRoot for index
      // song.bars, one past the final bar.
      EXPECT_EQ(std::abs(walk[3] - BassRoot(song, bar + 1)), 1);
    }
  }
  // The case that went wrong: C7 in F major plays E, not B, as its third.
  const Song& square = HubSongs()[1];
  // Pins the song behind index 1, so a reordered list fails here and not with a puzzling note
  // below.
  ASSERT_STREQ(square.name, "hub_town_square");
  // In MIDI numbering a remainder of 0 is C, so 4 is E; B would be 11.
  EXPECT_EQ(WalkingBass(square, 3)[1] % 12, 4);
}

TEST(SoundBankTest, LevelMusicIsBusierThanHubMusic) {
  // Onsets per second: 10 ms windows whose energy jumps well above the window before.
  auto onsetRate = [](Samples s) {
    // A leftover shorter than one window at the end of the track is not counted.
    const size_t w = kRate / 100;
    int onsets = 0;
    float before = 0;
    for (size_t at = 0; at + w <= s.size(); at += w) {
      const float e = Rms(s.subspan(at, w));
      // The added 0.01 keeps faint noise after silence from counting. After a window at 0.1 the
      // next must exceed 0.16.
      if (e > 1.5f * before + 0.01f) ++onsets;
      before = e;
    }
    // 60 onsets in 1,440,000 samples come to 2 per second.
    return static_cast<float>(onsets) * kRate / static_cast<float>(s.size());
  };
  const SoundBank& bank = Bank();
  // Each level track has to beat the busiest hub track, not the average one.
  float busiestHub = 0;
  for (const ClipPtr& clip : bank.HubMusic()) busiestHub = std::max(busiestHub, onsetRate(Whole(*clip)));
  for (const ClipPtr& clip : bank.LevelMusic()) EXPECT_GT(onsetRate(Whole(*clip)), busiestHub) << clip->name();
}

class BuildAudioTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the audio system goes before the engine it was
  // given, and the record store goes last.
  testing::RecordStore record;
  engine::Engine e;
  engine::AudioSystem audio{e};
};

// Comparing names checks content and order without requiring the managers to share clip objects
// with the test's bank.
std::vector<std::string> Names(const std::vector<ClipPtr>& clips) {
  std::vector<std::string> out;
  for (const ClipPtr& c : clips) out.push_back(c->name());
  return out;
}

TEST_F(BuildAudioTest, BuildsBothManagersWithTheirSourcesAndTheMix) {
  engine::Scene& scene = e.CreateScene("Main", 0);
  BuildAudio(scene);
  const SoundBank& bank = Bank();

  ASSERT_EQ(scene.roots().size(), 2u);
  EXPECT_EQ(scene.roots()[0]->name, "MusicManager");
  EXPECT_EQ(scene.roots()[1]->name, "SoundManager");
  MusicManager* music = MusicManager::Instance();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->AudioSource);
  EXPECT_TRUE(music->AudioSource->loop);
  EXPECT_EQ(music->AudioSource->bus, engine::AudioBus::Music);
  EXPECT_GT(music->AudioSource->crossfade, 0.1f);
  EXPECT_EQ(Names(music->hub), Names(bank.HubMusic()));
  EXPECT_EQ(Names(music->level), Names(bank.LevelMusic()));
  EXPECT_EQ(audio.mixer()->BusGain(engine::AudioBus::Effects), EffectsBusGain);
  EXPECT_EQ(audio.mixer()->BusGain(engine::AudioBus::Music), MusicBusGain);

  SoundManager* sounds = SoundManager::Instance();
  ASSERT_NE(sounds, nullptr);
  for (int i = 0; i < SoundCollectionCount; ++i) {
    const auto s = static_cast<SoundCollection>(i);
    SCOPED_TRACE(Name(s));
    ASSERT_TRUE(sounds->Clips[i]);
    EXPECT_EQ(sounds->Clips[i]->object().name, Name(s));
    ASSERT_TRUE(sounds->Clips[i]->clip);
    EXPECT_EQ(sounds->Clips[i]->clip->name(), Name(s));
    EXPECT_EQ(sounds->Clips[i]->clip->samples(), bank.Sound(s).samples());
    EXPECT_EQ(sounds->Clips[i]->loop, IsLoop(s));
  }
}

// Headless the game plays, times and ends every sound by its length and never makes one;
// once a device plays, every clip is made, off the game thread, and is heard.
TEST_F(BuildAudioTest, HeadlessMakesNoSamplesAndADeviceMakesThemAll) {
  BuildAudio(e.CreateScene("Main", 0));
  MusicManager* music = MusicManager::Instance();
  SoundManager* sounds = SoundManager::Instance();
  music->Init();
  sounds->Play(SoundCollection::GUN_SHOOT);
  sounds->Play(SoundCollection::HELICOPTER);
  auto& shot = *sounds->Clips[static_cast<int>(SoundCollection::GUN_SHOOT)];
  EXPECT_TRUE(shot.isPlaying());
  // 20 frames of 1/40 s pass with no device pulling samples, so the shot ends by game time alone.
  for (int i = 0; i < 20; ++i) e.Frame(1.0f / 40);  // half a second: the 0.28 s shot is over
  EXPECT_FALSE(shot.isPlaying());
  EXPECT_TRUE(music->AudioSource->isPlaying());
  std::vector<ClipPtr> all(music->hub.begin(), music->hub.end());
  all.insert(all.end(), music->level.begin(), music->level.end());
  for (const auto& source : sounds->Clips) all.push_back(source->clip);
  for (const ClipPtr& clip : all) EXPECT_FALSE(clip->isReady()) << clip->name();

  // Switched on while the music and the helicopter are already playing; WaitForClips then holds
  // the test until the clips are made.
  audio.SetDeviceDriven(true);
  audio.WaitForClips();
  for (const ClipPtr& clip : all) EXPECT_TRUE(clip->isReady()) << clip->name();
  // Two interleaved channels of 4800 frames, a tenth of a second. The shot has ended by now, so it
  // is not what makes the peak.
  std::vector<float> out(2 * 4800);
  audio.Mix(out.data(), 4800);
  EXPECT_GT(Peak(out), 0.05f);
}

}  // namespace
}  // namespace pursuit::content
