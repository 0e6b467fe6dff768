#pragma once
// The software mixer: one voice per audio source, the audio clock, and the play state.
//
// Threads. The window's audio device calls Render on its own thread while the game thread
// plays, stops and asks about voices. Every member takes one mutex; the game thread holds
// it only to copy a few values, and a render of a device block (512 frames, a dozen voices)
// holds it for tens of microseconds, which is all either side can wait. Render never
// allocates, never makes a clip and never frees one: clips are released only by calls
// from the game thread (a later Play on the voice, or RemoveVoice).
//
// What is heard. Every start fades in over RampFrames, and every stop, scheduled end and
// restart fades the sounding play out over RampFrames (or the crossfade a Play asks for)
// while the new one begins, so no change of state cuts the wave. Volume changes glide over
// RampFrames too. Each bus is scaled by its gain, then the listener's volume, then a soft
// limiter keeps the sum under full scale.
//
// Streamed clips (long music) keep no samples: ServeStreams, once a frame on the game thread,
// has the pages just ahead of each voice that reads one made, and drops those behind. A
// page that is not there when the device gets to it is heard as silence.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/limiter.h"
#include "engine/audio/stream_pages.h"

namespace engine {

class Mixer {
 public:
  static constexpr int SampleRate = AudioClip::SampleRate;
  static constexpr int64_t Now = -1;  // a start at the next rendered sample
  static constexpr int64_t Never = std::numeric_limits<int64_t>::max();
  static constexpr int RampFrames = 192;  // 4 ms

  struct VoiceState {
    bool playing = false;  // playing, or waiting for its scheduled start
    bool started = false;  // its first sample has been rendered (or passed, headless)
    int64_t position = 0;  // frames into the clip
  };

  Mixer();

  // A voice slot for one source; ids are reused after RemoveVoice.
  int AddVoice(AudioBus bus = AudioBus::Effects);
  void RemoveVoice(int voice);

  // Starts the clip from its beginning at clock sample startAt (Now, or a past sample, is
  // the next one rendered); clears a scheduled end. What the voice was playing fades out
  // over fadeFrames (at least RampFrames) beneath it.
  //
  // A clip whose samples are not made yet: headless its play state moves all the same;
  // rendered for a device, its start waits until the samples are there, and a voice that
  // was already under way when the device took over sounds from where it has got to.
  void Play(int voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop, int64_t startAt = Now,
            int64_t fadeFrames = RampFrames);
  void Stop(int voice);
  // Cuts the voice at that clock sample; no effect on a stopped voice.
  void SetEnd(int voice, int64_t endAt);
  void SetParams(int voice, float volume, bool loop);
  VoiceState State(int voice) const;
  void SetBusGain(AudioBus bus, float gain);  // 0..1; 1 by default
  float BusGain(AudioBus bus) const;

  // The clips of voices that play without samples.
  std::vector<std::shared_ptr<const AudioClip>> UnpreparedClips() const;

  // Makes the pages of streamed clips the next ahead frames of every voice and fading play
  // will read (at most maxPages of them, the nearest first), and frees those no play is
  // near; the pages are made outside the lock. Game thread.
  void ServeStreams(int64_t ahead, int maxPages);
  size_t streamPagesKept() const;

  // The clock: samples rendered or passed since the mixer was made.
  int64_t clock() const;
  int playingVoices() const;

  // Writes frames of the mix into stereoOut (interleaved, overwritten) and advances the
  // clock; master is the listener's volume (0..1). With a null buffer only the play state
  // moves (headless). Safe on the device's thread.
  void Render(float* stereoOut, int64_t frames, float master);

 private:
  static constexpr int kChunk = 1024;  // frames summed at a time: the scratch buses' size
  static constexpr int kTails = 2;     // plays fading out under a voice at once

  enum class Phase : uint8_t { Idle, Scheduled, Playing };
  // A value moving linearly from one level to another over a number of frames; counted
  // in frames, so it lands exactly on its target.
  struct Glide {
    float from = 1, to = 1;
    int64_t left = 0, total = 1;
    float Value() const { return left <= 0 ? to : to + (from - to) * static_cast<float>(left) / static_cast<float>(total); }
    void Advance(int64_t frames) { left = std::max<int64_t>(left - frames, 0); }
    void Start(float target, int64_t frames) {
      from = Value();
      to = target;
      total = std::max<int64_t>(frames, 1);
      left = from == to ? 0 : total;
    }
  };
  // One read position in a clip. The clip pointer keeps the samples alive.
  struct Cursor {
    std::shared_ptr<const AudioClip> clip;
    const float* data = nullptr;
    int64_t frames = 0;
    int channels = 1;
    int64_t position = 0;
    bool loop = false;
    bool streamed = false;  // read from pages_, not data
  };
  // A play fading out: gain falls by step each frame until it reaches 0.
  struct Tail {
    Cursor play;
    Glide gain;         // down to 0
    int64_t delay = 0;  // frames into the block being rendered where it begins
    bool sounding = false;
  };
  struct Voice {
    Cursor play;
    AudioBus bus = AudioBus::Effects;
    Glide gain;    // the volume, gliding to each new one
    Glide fadeIn;  // 0 to 1 over the first RampFrames of a play
    bool used = false;
    Phase phase = Phase::Idle;
    int64_t startAt = 0;
    int64_t endAt = Never;
    std::array<Tail, kTails> tails;
  };

  void Run(Voice& v, int64_t frames, float* bus);
  void RunTails(Voice& v, int64_t frames, float* bus);
  // Moves what the voice sounds into a tail that fades over fadeFrames from delay frames
  // into the block; the voice's cursor is left with what the tail held before (for the
  // game thread to release).
  static void FadeOut(Voice& v, int64_t fadeFrames, int64_t delay = 0);
  static void Attach(Cursor& p);
  // The samples of p at its position, with segment cut to the frames that follow there; null
  // when there are none to hear (not made yet).
  const float* Source(const Cursor& p, int64_t& segment) const;
  // Adds frames of the samples in (of p's channels) into out at gain times fade, both gliding.
  static void Add(const float* in, int channels, float* out, int64_t frames, Glide& gain, Glide& fade);
  void MixChunk(float* out, int frames, float master);
  Voice* Find(int voice);
  const Voice* Find(int voice) const;

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  int64_t clock_ = 0;
  std::array<float, AudioBusCount> busGain_{};
  Glide master_;
  Limiter limiter_;
  std::array<std::vector<float>, AudioBusCount> scratch_;
  StreamPages pages_;
};

}  // namespace engine
