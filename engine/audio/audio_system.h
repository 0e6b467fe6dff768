#pragma once
// The audio clock and the mixer of one engine.
//
// Headless (the default) the clock follows the frames' unscaled time, sample-exact, nothing
// is mixed and no clip made on first use is ever made: a headless run synthesizes no
// sound at all, and only the clips' lengths (known up front) move the play state.
//
// Once a device drives it (SetDeviceDriven), the clock follows the device's calls to Mix
// alone, and clips are made: the ones handed to Warm and those already playing on a worker
// thread at once, a short one played before its turn on the game thread when it is played,
// a long one (music) on the worker ahead of the rest while its start waits. A streamed clip
// is prepared the same way; then each frame makes the pages of it that voices are about to
// read (Mixer::ServeStreams).
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/clip_maker.h"
#include "engine/audio/mixer.h"
#include "engine/core/event.h"

namespace engine {

class Engine;

class AudioSystem {
 public:
  static constexpr int SampleRate = Mixer::SampleRate;
  // Clips up to this long are made on the game thread when played before the worker got to
  // them: a sound effect takes about a millisecond; a music track takes tens.
  static constexpr double MakeOnPlaySeconds = 2.5;
  // How far ahead of each voice streamed clips are made: a frame may take this long before
  // the device runs dry. Pages made a frame, at most: several frames' worth of sound.
  static constexpr double StreamAheadSeconds = 2.0;
  static constexpr int StreamPagesPerFrame = 4;

  explicit AudioSystem(Engine& engine);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The audio system of this process, or null (sources then stay silent).
  static AudioSystem* Current();

  // Seconds of the audio clock; schedule against this.
  double dspTime() const { return static_cast<double>(dspSample()) / SampleRate; }
  int64_t dspSample() const { return mixer_->clock(); }

  // Renders frames of every playing source into stereoOut (interleaved, overwritten), as
  // Mixer::Render says, at the listener's volume; advances the clock by frames. Call it
  // from the device's audio thread; close the device before the system goes.
  void Mix(float* stereoOut, int frames);

  // Set by the window (game thread) before its device starts pulling Mix.
  void SetDeviceDriven(bool driven);
  bool deviceDriven() const { return deviceDriven_; }

  // Clips the game will play: with a device they are made now, in this order, on the
  // worker; headless they are only remembered, in case a device comes.
  void Warm(const std::vector<std::shared_ptr<const AudioClip>>& clips);
  // Makes sure the clip is made or on its way before a play (game thread; device only).
  void PrepareForPlay(const std::shared_ptr<const AudioClip>& clip);
  // Waits for the worker to finish what it was given (tests, benchmarks).
  void WaitForClips() { maker_.Wait(); }

  int playingVoices() const { return mixer_->playingVoices(); }
  const std::shared_ptr<Mixer>& mixer() const { return mixer_; }

 private:
  void AdvanceWithFrame();

  std::shared_ptr<Mixer> mixer_ = std::make_shared<Mixer>();
  double pendingSamples_ = 0;  // the fraction of a sample the frames have not yet passed
  std::atomic<bool> deviceDriven_{false};
  std::vector<std::weak_ptr<const AudioClip>> warm_;
  ClipMaker maker_;  // declared after what it reads, so its thread stops before they go
  Subscription frameHook_;
};

}  // namespace engine
