// The mixer's cost per second of audio, and what making the game's sounds costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/audio/music.h"
#include "content/audio/song_stream.h"
#include "content/audio/sound_bank.h"
#include "content/audio/sound_effects.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace {

constexpr int kBlock = 512, kSecond = 48000;

void MixOneSecond(engine::AudioSystem& audio, std::vector<float>& out) {
  for (int done = 0; done < kSecond; done += kBlock) {
    audio.Mix(out.data(), std::min(kBlock, kSecond - done));
    benchmark::DoNotOptimize(out.data());
  }
}

// 32 voices, looping stereo and mono clips, one second rendered as the device would ask
// for it: 94 blocks of 512 frames.
void BM_Mix32VoicesOneSecond(benchmark::State& state) {
  engine::Engine e;
  engine::AudioSystem audio(e);
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  for (int i = 0; i < 32; ++i) {
    const int channels = i % 4 == 0 ? 2 : 1;
    std::vector<float> samples(static_cast<size_t>(channels * (20000 + 997 * i)));
    for (size_t k = 0; k < samples.size(); ++k) samples[k] = static_cast<float>((k * 7919 + i) % 2001) / 1000.0f - 1.0f;
    clips.push_back(std::make_shared<const engine::AudioClip>("voice", channels, std::move(samples)));
    auto& source = e.CreateObject("voice").AddComponent<engine::AudioSource>();
    source.clip = clips.back();
    source.loop = true;
    source.volume = 0.1f;
    source.Play();
  }
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) MixOneSecond(audio, out);
  state.SetItemsProcessed(state.iterations() * kSecond * 32);
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMillisecond);

// A second of the busiest chase: music and six effects, restarted every tenth of a second
// so the fades run too, through the buses and the limiter.
void BM_MixBusyChaseOneSecond(benchmark::State& state) {
  using pursuit::SoundCollection;
  engine::Engine e;
  engine::AudioSystem audio(e);
  audio.SetDeviceDriven(true);
  const pursuit::content::SoundBank bank;
  std::vector<engine::AudioSource*> sources;
  for (SoundCollection s : {SoundCollection::HELICOPTER, SoundCollection::BURST_SHOOT_LOOP, SoundCollection::MINE_EXPLODE,
                            SoundCollection::ROCKET_LAUNCH, SoundCollection::GUN_SHOOT, SoundCollection::SNIPER_SHOOT}) {
    auto& source = e.CreateObject("effect").AddComponent<engine::AudioSource>();
    source.clip = bank.SoundClip(s);
    source.loop = pursuit::content::IsLoop(s);
    source.Play();
    sources.push_back(&source);
  }
  auto& music = e.CreateObject("music").AddComponent<engine::AudioSource>();
  music.clip = bank.LevelMusic()[0];
  music.bus = engine::AudioBus::Music;
  music.loop = true;
  music.Play();
  audio.WaitForClips();
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    for (int done = 0, k = 0; done < kSecond; done += kBlock, ++k) {
      if (k % 9 == 0) sources[static_cast<size_t>(k / 9) % sources.size()]->Play();
      audio.Mix(out.data(), std::min(kBlock, kSecond - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_MixBusyChaseOneSecond)->Unit(benchmark::kMillisecond);

// What a start pays for its sounds headless: the clips and their lengths, no samples.
void BM_SoundBankHeadless(benchmark::State& state) {
  for (auto _ : state) {
    pursuit::content::SoundBank bank;
    benchmark::DoNotOptimize(&bank);
  }
}
BENCHMARK(BM_SoundBankHeadless)->Unit(benchmark::kMicrosecond);

// Every effect synthesized: the work a device's worker thread does first.
void BM_MakeAllEffects(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < pursuit::SoundCollectionCount; ++i)
      benchmark::DoNotOptimize(pursuit::content::MakeSound(static_cast<pursuit::SoundCollection>(i)).data());
  }
}
BENCHMARK(BM_MakeAllEffects)->Unit(benchmark::kMillisecond);

// One music track, made at its first play; the argument indexes hub tracks, then levels.
void BM_RenderMusicTrack(benchmark::State& state) {
  using namespace pursuit::content;
  const auto& hub = HubSongs();
  const auto index = static_cast<size_t>(state.range(0));
  const Song& song = index < hub.size() ? hub[index] : LevelSongs()[index - hub.size()];
  state.SetLabel(song.name);
  for (auto _ : state) benchmark::DoNotOptimize(RenderSong(song).data());
}
BENCHMARK(BM_RenderMusicTrack)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same track as it plays: preparing its stream (the score and a sum of the whole for its
// loudest sample, on the worker), then one whole loop read a page at a time (the game thread's
// share over the loop's 30 to 40 seconds). Counter: the most frames of notes kept meanwhile.
void BM_StreamMusicTrack(benchmark::State& state) {
  using namespace pursuit::content;
  const auto& hub = HubSongs();
  const auto index = static_cast<size_t>(state.range(0));
  const Song& song = index < hub.size() ? hub[index] : LevelSongs()[index - hub.size()];
  const bool prepareOnly = state.range(1) == 0;
  state.SetLabel(std::string(song.name) + (prepareOnly ? " prepare" : " play a loop"));
  std::vector<float> page(static_cast<size_t>(SongStream::PageFrames));
  int64_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SongStream stream(song);
    if (!prepareOnly) stream.Prepare();
    state.ResumeTiming();
    if (prepareOnly) {
      stream.Prepare();
      continue;
    }
    for (int64_t from = 0; from < song.frames(); from += SongStream::PageFrames) {
      stream.Read(from, std::min(SongStream::PageFrames, song.frames() - from), page.data());
      kept = std::max(kept, stream.keptNoteFrames());
    }
  }
  state.counters["keptNoteFrames"] = static_cast<double>(kept);
}
BENCHMARK(BM_StreamMusicTrack)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

// Everything at once on the worker of a device-driven system: every effect and every
// track, from the bank's making to the last clip done.
void BM_DeviceMakesEverything(benchmark::State& state) {
  engine::Engine e;
  for (auto _ : state) {
    engine::AudioSystem audio(e);
    audio.SetDeviceDriven(true);
    pursuit::content::SoundBank bank;
    audio.Warm(bank.All());
    audio.WaitForClips();
    benchmark::DoNotOptimize(&bank);
  }
}
BENCHMARK(BM_DeviceMakesEverything)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
