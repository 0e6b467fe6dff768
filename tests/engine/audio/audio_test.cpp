#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/limiter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr double kRate = AudioSystem::SampleRate;
constexpr int kRamp = Mixer::RampFrames;

std::shared_ptr<const AudioClip> Clip(std::vector<float> samples, int channels = 1) {
  return std::make_shared<const AudioClip>("test", channels, std::move(samples));
}
// Sample k of a ramp: small enough to pass the limiter untouched, and every sample tells
// where in the clip it came from.
constexpr float R(int k) { return static_cast<float>(k) / 8192; }
std::vector<float> Ramp(int n) {
  std::vector<float> v(n);
  for (int i = 0; i < n; ++i) v[i] = R(i + 1);
  return v;
}
// What a play of clip sounds like from its start: faded in over the mixer's ramp.
std::vector<float> FadedIn(const std::vector<float>& clip) {
  std::vector<float> v(clip.size());
  for (size_t i = 0; i < clip.size(); ++i) v[i] = clip[i] * std::min(1.0f, static_cast<float>(i) / kRamp);
  return v;
}
std::vector<float> Concat(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], want[i], 1e-5f) << "frame " << i;
}
float LargestStep(const std::vector<float>& s) {
  float step = 0;
  for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}
std::vector<float> Sine(float hz, float amplitude, int frames) {
  std::vector<float> v(frames);
  for (int i = 0; i < frames; ++i) v[i] = amplitude * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * i / kRate));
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
  const std::vector<float> ramp = Ramp(300);
  AudioSource& s = Source(Clip(ramp));
  s.Play();
  ExpectNear(MixMono(310), Concat(FadedIn(ramp), std::vector<float>(10, 0.0f)));
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audio.dspSample(), 310);

  // Stereo keeps its channels apart.
  std::vector<float> frames;
  for (int i = 0; i < 300; ++i) frames.insert(frames.end(), {0.1f, -0.2f});
  Source(Clip(frames, 2)).Play();
  std::vector<float> stereo(2 * 301);
  audio.Mix(stereo.data(), 301);
  EXPECT_EQ(stereo[0], 0.0f);
  EXPECT_EQ(stereo[2 * 250], 0.1f);
  EXPECT_EQ(stereo[2 * 250 + 1], -0.2f);
  EXPECT_EQ(stereo[2 * 300], 0.0f);
}

TEST_F(AudioTest, ScheduledStartLandsOnItsSample) {
  // In the first block, on a block's first sample, and two blocks ahead.
  const std::vector<float> ramp = Ramp(200);
  for (int64_t offset : {100, 512, 1100}) {
    SCOPED_TRACE(offset);
    AudioSource& s = Source(Clip(ramp));
    const int64_t start = audio.dspSample() + offset;
    s.PlayScheduled(static_cast<double>(start) / kRate);
    EXPECT_TRUE(s.isPlaying());  // waiting counts as playing
    EXPECT_EQ(s.time(), 0);
    std::vector<float> out;
    while (static_cast<int64_t>(out.size()) < offset + 201) out = Concat(out, MixMono(512));
    out.resize(offset + 201);
    ExpectNear(out, Concat(Concat(std::vector<float>(offset, 0.0f), FadedIn(ramp)), {0.0f}));
    EXPECT_FALSE(s.isPlaying());
  }
}

TEST_F(AudioTest, ScheduledStartInThePastStartsAtOnce) {
  MixMono(1000);
  const std::vector<float> ramp = Ramp(200);
  AudioSource& s = Source(Clip(ramp));
  s.PlayScheduled(0.001);
  ExpectNear(MixMono(200), FadedIn(ramp));
}

TEST_F(AudioTest, ScheduledEndFadesOutFromItsSample) {
  AudioSource& s = Source(Clip(std::vector<float>(10000, 0.5f)), /*loop=*/true);
  s.Play();
  s.SetScheduledEndTime(300 / kRate);
  std::vector<float> out = MixMono(1024);
  EXPECT_FLOAT_EQ(out[299], 0.5f);
  EXPECT_FLOAT_EQ(out[300], 0.5f);  // the fade starts on the end's sample
  EXPECT_NEAR(out[300 + kRamp / 2], 0.25f, 0.01f);
  for (int i = 300 + kRamp; i < 1024; ++i) ASSERT_EQ(out[i], 0.0f) << i;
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

TEST_F(AudioTest, PlayWhilePlayingRestartsUnderAFadeOfTheOld) {
  AudioSource& s = Source(Clip(Ramp(1000)));
  s.Play();
  MixMono(400);
  EXPECT_EQ(s.timeSamples(), 400);
  s.Play();
  EXPECT_EQ(s.timeSamples(), 0);
  std::vector<float> out = MixMono(kRamp + 8);
  EXPECT_NEAR(out[0], R(401), 1e-6f);  // the old play goes on, fading, under the new one
  for (int i = kRamp; i < kRamp + 8; ++i) EXPECT_FLOAT_EQ(out[i], R(i + 1)) << i;
}

TEST_F(AudioTest, LoopWrapsWithoutAGapAcrossBlocks) {
  AudioSource& s = Source(Clip(Ramp(5)), /*loop=*/true);
  s.Play();
  MixMono(kRamp + 3);  // past the fade in, at position 0 of the loop again
  std::vector<float> out = MixMono(3);
  out = Concat(out, MixMono(9));
  for (float& x : out) x *= 8192;  // back to the ramp's own numbers
  ExpectNear(out, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2});
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.timeSamples(), 2);

  // Headless, a long stall wraps by arithmetic to the same place.
  e.Frame(1.0f);  // 48000 = 9600 loops and 0
  EXPECT_EQ(s.timeSamples(), 2);
}

TEST_F(AudioTest, SourceBusAndListenerVolumesScaleAndGlide) {
  AudioSource& s = Source(Clip(std::vector<float>(48000, 0.5f)));
  s.volume = 0.5f;
  AudioListener::volume = 0.5f;
  s.Play();
  EXPECT_FLOAT_EQ(MixMono(kRamp + 1)[kRamp], 0.125f);

  // Changes while playing are followed from the next frame, over the ramp: no step.
  s.volume = 1.0f;
  e.Frame(0);
  std::vector<float> glide = MixMono(kRamp + 1);
  EXPECT_LT(LargestStep(glide), 0.001f);
  EXPECT_FLOAT_EQ(glide[kRamp], 0.25f);
  AudioListener::volume = 0.0f;
  EXPECT_EQ(MixMono(kRamp + 1)[kRamp], 0.0f);
  AudioListener::volume = 7.0f;  // clamped to 1
  EXPECT_FLOAT_EQ(MixMono(kRamp + 1)[kRamp], 0.5f);

  // A bus's gain scales what plays on it, and nothing else.
  AudioSource& music = Source(Clip(std::vector<float>(48000, 0.2f)));
  music.bus = AudioBus::Music;
  audio.mixer()->SetBusGain(AudioBus::Music, 0.5f);
  EXPECT_EQ(audio.mixer()->BusGain(AudioBus::Music), 0.5f);
  music.Play();
  EXPECT_FLOAT_EQ(MixMono(kRamp + 1)[kRamp], 0.5f + 0.1f);
}

TEST_F(AudioTest, LoudSumsAreLimitedBelowFullScaleAndQuietOnesPassUntouched) {
  // Quiet: exactly what was played.
  Source(Clip(std::vector<float>(1000, 0.25f))).Play();
  Source(Clip(std::vector<float>(1000, 0.3f))).Play();
  EXPECT_FLOAT_EQ(MixMono(kRamp + 1)[kRamp], 0.55f);
  MixMono(1000);

  // Eight loud square waves at once: never at full scale, and still loud.
  for (int k = 0; k < 8; ++k) {
    std::vector<float> square(9600);
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / (40 + 7 * k)) % 2 ? 0.9f : -0.9f;
    Source(Clip(square)).Play();
  }
  std::vector<float> stereo(2 * 9600);
  audio.Mix(stereo.data(), 9600);
  float peak = 0;
  for (float x : stereo) peak = std::max(peak, std::abs(x));
  EXPECT_LT(peak, Limiter::Ceiling);
  EXPECT_GT(peak, Limiter::Knee);

  // The curve: unchanged to the knee, rising toward the ceiling and never reaching it.
  EXPECT_EQ(Limiter::Curve(0.5f), 0.5f);
  float before = Limiter::Knee;
  for (float x : {0.7f, 1.0f, 2.0f, 8.0f, 100.0f}) {
    EXPECT_GT(Limiter::Curve(x), before) << x;
    EXPECT_LT(Limiter::Curve(x), Limiter::Ceiling) << x;
    before = Limiter::Curve(x);
  }
}

// Stopping, restarting and replacing a smooth tone at any moment: the output moves no
// faster than the tone itself does, plus the ramp's own slope.
TEST_F(AudioTest, StopsRestartsAndCrossfadesDoNotClick) {
  const std::vector<float> tone = Sine(200, 0.5f, 48000);
  const float natural = LargestStep(tone) + 0.5f / kRamp;
  AudioSource& s = Source(Clip(tone), /*loop=*/true);
  std::vector<float> out;
  for (int k = 0; k < 6; ++k) {
    s.Play();
    out = Concat(out, MixMono(300 + 37 * k));
    s.Play();  // restart
    out = Concat(out, MixMono(300 + 53 * k));
    s.Stop();
    out = Concat(out, MixMono(kRamp + 5));
  }
  EXPECT_LE(LargestStep(out), natural);
  EXPECT_EQ(out.back(), 0.0f);

  // A crossfade keeps the old clip sounding under the new one for its length.
  s.crossfade = 0.1f;
  s.Play();
  MixMono(1000);
  s.clip = Clip(std::vector<float>(48000, 0.0f));
  s.Play();
  std::vector<float> fade = MixMono(4800 + 10);
  EXPECT_LE(LargestStep(fade), natural);
  float halfway = 0;
  for (int i = 2300; i < 2500; ++i) halfway = std::max(halfway, std::abs(fade[i]));
  EXPECT_NEAR(halfway, 0.25f, 0.02f);
  EXPECT_EQ(fade.back(), 0.0f);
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
  e.Frame(2 / 40.0f);  // 2400 samples: a whole number of loops
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(clip->isReady());
  EXPECT_EQ(s.timeSamples(), 0);

  // A device takes over: what plays is made then, off this thread, and sounds from where
  // it has got to.
  audio.SetDeviceDriven(true);
  audio.WaitForClips();
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(MixMono(4), (std::vector<float>{0.5f, 0.5f, 0, 0}));
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(renders, 1);

  // With a device, a short clip is made at its first play.
  auto other = std::make_shared<const AudioClip>("lazy2", 1, 2, [&] {
    ++renders;
    return std::vector<float>{0.25f, 0.25f};
  });
  Source(other).Play();
  EXPECT_TRUE(other->isReady());
  EXPECT_EQ(renders, 2);
}

TEST_F(AudioTest, LongClipIsMadeOffTheGameThreadAndItsStartWaitsForIt) {
  audio.SetDeviceDriven(true);
  std::promise<void> go;
  std::shared_future<void> released = go.get_future().share();
  const auto frames = static_cast<int64_t>(AudioSystem::MakeOnPlaySeconds * kRate) + 1000;
  auto song = std::make_shared<const AudioClip>("song", 1, frames, [released, frames] {
    released.wait();
    return std::vector<float>(static_cast<size_t>(frames), 0.25f);
  });
  AudioSource& s = Source(song, /*loop=*/true);
  s.Play();  // returns at once although the clip is not made
  EXPECT_FALSE(song->isReady());
  EXPECT_EQ(MixMono(512), std::vector<float>(512, 0.0f));
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.timeSamples(), 0);  // held at its start
  go.set_value();
  audio.WaitForClips();
  std::vector<float> out = MixMono(kRamp + 1);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[kRamp], 0.25f);
  EXPECT_EQ(s.timeSamples(), kRamp + 1);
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

// A stream whose every frame is 0.25.
class Flat : public ClipStream {
 public:
  void Prepare() override {}
  void Read(int64_t, int64_t frames, float* out) override { std::fill(out, out + frames, 0.25f); }
};

TEST_F(AudioTest, DeviceThreadMixesWhileTheGamePlaysAndStops) {
  audio.SetDeviceDriven(true);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 4; ++i) sources.push_back(&Source(Clip(std::vector<float>(3000, 0.25f)), i % 2 == 0));
  // and one streamed, its pages made by the frames
  sources.push_back(&Source(std::make_shared<const AudioClip>("flat", 1, 30000, std::make_shared<Flat>()), true));
  sources.back()->clip->Prepare();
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
  EXPECT_LT(loudest, Limiter::Ceiling);
  EXPECT_GT(loudest, 0.0f);
}

}  // namespace
}  // namespace engine
