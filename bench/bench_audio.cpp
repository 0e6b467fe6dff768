// The mixer's cost per second of audio, and what making the game's sounds costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/audio/music.h"
#include "content/audio/sound_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace {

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
  constexpr int kBlock = 512, kFrames = 48000;
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    for (int done = 0; done < kFrames; done += kBlock) {
      audio.Mix(out.data(), std::min(kBlock, kFrames - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames * 32);
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMillisecond);

// The effects, and the music clips set up (their samples wait for a play).
void BM_SoundBankEffects(benchmark::State& state) {
  for (auto _ : state) {
    pursuit::content::SoundBank bank;
    benchmark::DoNotOptimize(&bank);
  }
}
BENCHMARK(BM_SoundBankEffects)->Unit(benchmark::kMillisecond);

// What start-up synthesizes with an audio device: the effects, and the hub track the
// music manager's Init plays (either one, by the argument). Headless makes no music.
void BM_StartupSynthesis(benchmark::State& state) {
  for (auto _ : state) {
    pursuit::content::SoundBank bank;
    bank.HubMusic()[static_cast<size_t>(state.range(0))]->Prepare();
    benchmark::DoNotOptimize(&bank);
  }
}
BENCHMARK(BM_StartupSynthesis)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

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

// Everything at once: every effect and every track.
void BM_SynthesizeEverything(benchmark::State& state) {
  for (auto _ : state) {
    pursuit::content::SoundBank bank;
    for (const auto& clip : bank.HubMusic()) clip->Prepare();
    for (const auto& clip : bank.LevelMusic()) clip->Prepare();
    benchmark::DoNotOptimize(&bank);
  }
}
BENCHMARK(BM_SynthesizeEverything)->Unit(benchmark::kMillisecond);

}  // namespace
