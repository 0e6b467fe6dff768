#pragma once
// The audio clock and the mixer of one engine. Headless (the default) the clock follows
// the frames' unscaled time, sample-exact, nothing is mixed and clips made on first use
// are not made at all; once a device drives it, the clock follows the device's calls to
// Mix alone and every clip played is made first.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/mixer.h"
#include "engine/core/event.h"

namespace engine {

class Engine;

class AudioSystem {
 public:
  static constexpr int SampleRate = Mixer::SampleRate;

  explicit AudioSystem(Engine& engine);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The audio system of this process, or null (sources then stay silent).
  static AudioSystem* Current();

  // Seconds of the audio clock; schedule against this.
  double dspTime() const { return static_cast<double>(dspSample()) / SampleRate; }
  int64_t dspSample() const { return mixer_->clock(); }

  // Renders frames of every playing source into stereoOut (interleaved, overwritten):
  // volume times the listener's volume, mono to both channels, summed and clamped to
  // [-1, 1]; advances the clock by frames. Safe to call from the device's audio thread;
  // close the device before the system goes. Clips not yet made play silently.
  void Mix(float* stereoOut, int frames);

  // Set by the window's audio device (main thread) before it starts pulling Mix; makes the
  // clips that are already playing.
  void SetDeviceDriven(bool driven);
  bool deviceDriven() const { return deviceDriven_; }

  int playingVoices() const { return mixer_->playingVoices(); }
  const std::shared_ptr<Mixer>& mixer() const { return mixer_; }

 private:
  void AdvanceWithFrame();

  std::shared_ptr<Mixer> mixer_ = std::make_shared<Mixer>();
  double pendingSamples_ = 0;  // the fraction of a sample the frames have not yet passed
  std::atomic<bool> deviceDriven_{false};
  Subscription frameHook_;
};

}  // namespace engine
