#pragma once
// The software mixer: one voice per audio source, the audio clock, and the play state.
// Every member takes one mutex, since the window's audio thread calls Render while the
// main thread starts and stops voices; a render of one device block holds it for tens of
// microseconds, which is all the main thread can wait. Clips are released only by main
// thread calls, never on the audio thread.
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class Mixer {
 public:
  static constexpr int SampleRate = AudioClip::SampleRate;
  static constexpr int64_t Now = -1;  // a start at the next rendered sample
  static constexpr int64_t Never = std::numeric_limits<int64_t>::max();

  struct VoiceState {
    bool playing = false;  // playing, or waiting for its scheduled start
    bool started = false;  // its first sample has been rendered (or passed, headless)
    int64_t position = 0;  // frames into the clip
  };

  // A voice slot for one source; ids are reused after RemoveVoice.
  int AddVoice();
  void RemoveVoice(int voice);

  // Starts the clip from its beginning at clock sample startAt (Now, or a past sample, is
  // the next one rendered); clears a scheduled end. A clip that is not prepared plays
  // silently (its play state moves all the same) until Attach picks up its samples.
  void Play(int voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop, int64_t startAt = Now);
  void Stop(int voice);
  // Cuts the voice at that clock sample; no effect on a stopped voice.
  void SetEnd(int voice, int64_t endAt);
  void SetParams(int voice, float volume, bool loop);
  VoiceState State(int voice) const;

  // The clips of voices that play without samples, and afterwards, once the caller has
  // prepared them, Attach to let those voices sound.
  std::vector<std::shared_ptr<const AudioClip>> UnpreparedClips() const;
  void Attach();

  // The clock: samples rendered or passed since the mixer was made.
  int64_t clock() const;
  int playingVoices() const;

  // Adds frames of every playing voice into stereoOut (interleaved, not cleared here) and
  // advances the clock; with a null buffer only the play state moves.
  void Render(float* stereoOut, int64_t frames, float master);

 private:
  enum class Phase : uint8_t { Idle, Scheduled, Playing };
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    const float* data = nullptr;
    int64_t frames = 0;
    int channels = 1;
    float volume = 1;
    bool loop = false;
    bool used = false;
    Phase phase = Phase::Idle;
    int64_t startAt = 0;
    int64_t endAt = Never;
    int64_t position = 0;
  };

  void Run(Voice& v, int64_t frames, float* out, float master);
  static void Add(const Voice& v, float* out, int64_t frames, float gain);
  Voice* Find(int voice);
  const Voice* Find(int voice) const;

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  int64_t clock_ = 0;
};

}  // namespace engine
