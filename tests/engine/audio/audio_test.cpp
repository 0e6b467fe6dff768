#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr double kRate = AudioSystem::SampleRate;

std::shared_ptr<const AudioClip> Clip(std::vector<float> samples, int channels = 1) {
  return std::make_shared<const AudioClip>("test", channels, std::move(samples));
}
// Sample k of a ramp: exact in binary, so mixed values compare equal.
constexpr float R(int k) { return static_cast<float>(k) / 64; }
// R(1), R(2), ...: every sample tells where in the clip it came from.
std::vector<float> Ramp(int n) {
  std::vector<float> v(n);
  for (int i = 0; i < n; ++i) v[i] = R(i + 1);
  return v;
}

class AudioTest : public ::testing::Test {
 protected:
  void TearDown() override { AudioListener::volume = 1.0f; }

  AudioSource& Source(std::shared_ptr<const AudioClip> clip, bool loop = false) {
    AudioSource& s = e.CreateObject("source").AddComponent<AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
  // Left channel of the next frames; checks that both channels carry the same.
  std::vector<float> MixMono(int frames) {
    std::vector<float> stereo(2 * frames);
    audio.Mix(stereo.data(), frames);
    std::vector<float> left(frames);
    for (int i = 0; i < frames; ++i) {
      left[i] = stereo[2 * i];
      EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "frame " << i;
    }
    return left;
  }

  Engine e;
  AudioSystem audio{e};
};

TEST_F(AudioTest, MixRendersTheClipFromPlayToItsEnd) {
  AudioSource& s = Source(Clip(Ramp(6)));
  s.Play();
  std::vector<float> out = MixMono(8);
  EXPECT_EQ(out, (std::vector<float>{R(1), R(2), R(3), R(4), R(5), R(6), 0, 0}));
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audio.dspSample(), 8);

  // Stereo keeps its channels apart.
  AudioSource& st = Source(Clip({0.1f, -0.2f, 0.3f, -0.4f}, 2));
  st.Play();
  std::vector<float> stereo(6);
  audio.Mix(stereo.data(), 3);
  EXPECT_EQ(stereo, (std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f, 0, 0}));
}

TEST_F(AudioTest, ScheduledStartLandsOnItsSample) {
  // In the first block, on a block's first sample, and two blocks ahead.
  for (int64_t offset : {100, 512, 1100}) {
    SCOPED_TRACE(offset);
    AudioSource& s = Source(Clip(Ramp(4)));
    const int64_t start = audio.dspSample() + offset;
    s.PlayScheduled(static_cast<double>(start) / kRate);
    EXPECT_TRUE(s.isPlaying());  // waiting counts as playing
    EXPECT_EQ(s.time(), 0);
    std::vector<float> out;
    while (static_cast<int64_t>(out.size()) < offset + 8) {
      std::vector<float> block = MixMono(512);
      out.insert(out.end(), block.begin(), block.end());
    }
    for (int64_t i = 0; i < offset; ++i) ASSERT_EQ(out[i], 0) << i;
    EXPECT_EQ(std::vector<float>(out.begin() + offset, out.begin() + offset + 5), (std::vector<float>{R(1), R(2), R(3), R(4), 0}));
    EXPECT_FALSE(s.isPlaying());
  }
}

TEST_F(AudioTest, ScheduledStartInThePastStartsAtOnce) {
  MixMono(1000);
  AudioSource& s = Source(Clip(Ramp(2)));
  s.PlayScheduled(0.001);
  EXPECT_EQ(MixMono(3), (std::vector<float>{R(1), R(2), 0}));
}

TEST_F(AudioTest, ScheduledEndCutsOnItsSample) {
  AudioSource& s = Source(Clip(std::vector<float>(10000, 0.5f)), /*loop=*/true);
  s.Play();
  s.SetScheduledEndTime(300 / kRate);
  std::vector<float> out = MixMono(512);
  for (int i = 0; i < 512; ++i) ASSERT_EQ(out[i], i < 300 ? 0.5f : 0.0f) << i;
  EXPECT_FALSE(s.isPlaying());

  // An end that falls on a block boundary stops the voice with that block.
  s.Play();
  s.SetScheduledEndTime(static_cast<double>(audio.dspSample() + 512) / kRate);
  MixMono(512);
  EXPECT_FALSE(s.isPlaying());

  // A new play forgets the old end.
  s.Play();
  MixMono(2048);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, OneShotEndsByItselfWithTheFrames) {
  struct Case {
    float frameTime;
    int framesToEnd;  // frames of the clip's 0.5 s
  };
  for (Case c : {Case{1.0f / 40, 20}, Case{1.0f / 60, 30}}) {
    SCOPED_TRACE(c.frameTime);
    AudioSource& s = Source(Clip(std::vector<float>(24000, 0.1f)));
    s.Play();
    const int64_t begin = audio.dspSample();
    for (int i = 0; i < c.framesToEnd - 1; ++i) e.Frame(c.frameTime);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.timeSamples(), audio.dspSample() - begin);
    EXPECT_EQ(audio.dspSample() - begin, 24000 * (c.framesToEnd - 1) / c.framesToEnd);
    e.Frame(c.frameTime);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
  }
}

TEST_F(AudioTest, ScheduledStartAndEndHoldWithTheFrames) {
  AudioSource& s = Source(Clip(std::vector<float>(48000, 0.1f)));
  s.PlayScheduled(audio.dspTime() + 0.25);  // 10 frames of 1/40 s
  s.SetScheduledEndTime(audio.dspTime() + 0.5);
  for (int i = 0; i < 10; ++i) e.Frame(1.0f / 40);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.timeSamples(), 0);
  e.Frame(1.0f / 40);
  EXPECT_EQ(s.timeSamples(), 1200);
  for (int i = 0; i < 9; ++i) e.Frame(1.0f / 40);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayWhilePlayingRestarts) {
  AudioSource& s = Source(Clip(Ramp(100)));
  s.Play();
  MixMono(40);
  EXPECT_EQ(s.timeSamples(), 40);
  s.Play();
  EXPECT_EQ(s.timeSamples(), 0);
  EXPECT_EQ(MixMono(2), (std::vector<float>{R(1), R(2)}));
}

TEST_F(AudioTest, LoopWrapsWithoutAGapAcrossBlocks) {
  AudioSource& s = Source(Clip(Ramp(5)), /*loop=*/true);
  s.Play();
  std::vector<float> out = MixMono(3);
  std::vector<float> more = MixMono(9);
  out.insert(out.end(), more.begin(), more.end());
  EXPECT_EQ(out, (std::vector<float>{R(1), R(2), R(3), R(4), R(5), R(1), R(2), R(3), R(4), R(5), R(1), R(2)}));
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.timeSamples(), 2);

  // Headless, a long stall wraps by arithmetic to the same place.
  e.Frame(1.0f);  // 48000 = 9600 loops and 0
  EXPECT_EQ(s.timeSamples(), 2);
}

TEST_F(AudioTest, SourceAndListenerVolumeScale) {
  AudioSource& s = Source(Clip(std::vector<float>(4800, 0.8f)));
  s.volume = 0.5f;
  AudioListener::volume = 0.5f;
  s.Play();
  EXPECT_FLOAT_EQ(MixMono(1)[0], 0.2f);

  // Changes while playing are followed from the next frame.
  s.volume = 1.0f;
  e.Frame(0);
  EXPECT_FLOAT_EQ(MixMono(1)[0], 0.4f);
  AudioListener::volume = 0.0f;
  EXPECT_EQ(MixMono(1)[0], 0.0f);
  AudioListener::volume = 7.0f;  // clamped to 1
  EXPECT_FLOAT_EQ(MixMono(1)[0], 0.8f);
}

TEST_F(AudioTest, SumIsClampedToFullScale) {
  Source(Clip({0.8f, -0.8f, 0.3f})).Play();
  Source(Clip({0.8f, -0.8f, 0.3f})).Play();
  EXPECT_EQ(MixMono(3), (std::vector<float>{1.0f, -1.0f, 0.6f}));
}

TEST_F(AudioTest, DeferredClipIsMadeOnceAndOnlyForADevice) {
  int renders = 0;
  auto clip = std::make_shared<const AudioClip>("lazy", 1, 4, [&] {
    ++renders;
    return std::vector<float>{0.5f, 0.5f};  // short: padded with silence
  });
  EXPECT_EQ(clip->samples(), 4);
  EXPECT_DOUBLE_EQ(clip->length(), 4 / kRate);
  AudioSource& s = Source(clip, /*loop=*/true);

  // Headless nobody hears it: it plays its length without being made.
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(clip->isReady());
  EXPECT_EQ(MixMono(2), (std::vector<float>{0, 0}));
  EXPECT_EQ(s.timeSamples(), 2);

  // A device takes over: what plays is made then, and sounds from where it is.
  audio.SetDeviceDriven(true);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(MixMono(4), (std::vector<float>{0, 0, 0.5f, 0.5f}));
  s.Play();
  EXPECT_EQ(MixMono(3), (std::vector<float>{0.5f, 0.5f, 0}));
  EXPECT_EQ(renders, 1);

  // With a device, a clip is made at its first play.
  auto other = std::make_shared<const AudioClip>("lazy2", 1, 2, [&] {
    ++renders;
    return std::vector<float>{0.25f, 0.25f};
  });
  Source(other).Play();
  EXPECT_TRUE(other->isReady());
  EXPECT_EQ(renders, 2);
}

TEST_F(AudioTest, BadClipsAreEmptyWithAMessage) {
  log::SetStderr(false);
  log::MemorySink logs;
  AudioClip three("odd", 3, std::vector<float>(9, 0.1f));
  EXPECT_EQ(three.samples(), 0);
  EXPECT_TRUE(logs.Contains("audio clip odd: 3 channels"));
  AudioClip partial("partial", 2, {0.1f, 0.2f, 0.3f});  // half a frame dropped
  EXPECT_EQ(partial.samples(), 1);
  log::SetStderr(true);

  AudioSource& s = Source(Clip({}));
  s.Play();
  MixMono(4);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, InactiveSourcesAreSilentAndDeactivationStops) {
  AudioSource& s = Source(Clip(std::vector<float>(4800, 0.5f)));
  s.object().SetActive(false);
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  s.object().SetActive(true);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  s.object().SetActive(false);
  EXPECT_FALSE(s.isPlaying());

  // playOnAwake plays on every enable.
  s.playOnAwake = true;
  s.object().SetActive(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, DestroyedSourceFreesItsVoice) {
  AudioSource& s = Source(Clip(std::vector<float>(4800, 0.5f)), true);
  s.Play();
  EXPECT_EQ(audio.playingVoices(), 1);
  e.Destroy(s.object());
  e.Frame(0);
  EXPECT_EQ(audio.playingVoices(), 0);
  EXPECT_EQ(MixMono(1)[0], 0.0f);
}

TEST_F(AudioTest, SourceOutlivesItsAudioSystem) {
  auto other = std::make_unique<AudioSystem>(e);
  EXPECT_EQ(AudioSystem::Current(), other.get());
  AudioSource& s = Source(Clip(std::vector<float>(4800, 0.5f)), true);
  s.Play();
  EXPECT_EQ(other->playingVoices(), 1);
  EXPECT_EQ(audio.playingVoices(), 0);
  other.reset();
  EXPECT_EQ(AudioSystem::Current(), &audio);
  EXPECT_FALSE(s.isPlaying());
  s.Play();  // moves to the system now current
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(audio.playingVoices(), 1);
}

TEST_F(AudioTest, DeviceDrivenClockIgnoresFrames) {
  audio.SetDeviceDriven(true);
  e.Frame(0.5f);
  EXPECT_EQ(audio.dspSample(), 0);
  MixMono(512);
  EXPECT_EQ(audio.dspSample(), 512);
  audio.SetDeviceDriven(false);
  e.Frame(0.5f);
  EXPECT_EQ(audio.dspSample(), 512 + 24000);
}

TEST_F(AudioTest, DeviceThreadMixesWhileTheGamePlaysAndStops) {
  audio.SetDeviceDriven(true);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 4; ++i) sources.push_back(&Source(Clip(std::vector<float>(3000, 0.25f)), i % 2 == 0));
  std::atomic<bool> done{false};
  float loudest = 0;
  std::thread device([&] {
    std::vector<float> block(2 * 512);
    while (!done) {
      audio.Mix(block.data(), 512);
      for (float s : block) loudest = std::max(loudest, s);
    }
  });
  for (int round = 0; round < 2000; ++round) {
    AudioSource& s = *sources[round % sources.size()];
    if (round % 3 == 2) s.Stop();
    else s.Play();
    s.volume = round % 2 ? 1.0f : 0.5f;
    e.Frame(0);
    (void)s.isPlaying();
  }
  // The two loops still play: let the device mix some of them before it stops.
  const int64_t after = audio.dspSample();
  while (audio.dspSample() < after + 4096) std::this_thread::yield();
  done = true;
  device.join();
  EXPECT_LE(loudest, 1.0f);
  EXPECT_GT(loudest, 0.0f);
}

}  // namespace
}  // namespace engine
