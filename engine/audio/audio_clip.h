#pragma once
// Sampled sound: float PCM at 48 kHz, mono or stereo (interleaved left, right).
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int SampleRate = 48000;
  using Renderer = std::function<std::vector<float>()>;

  // Channels other than 1 and 2 give an empty clip and a message; a trailing partial frame
  // is dropped.
  AudioClip(std::string name, int channels, std::vector<float> interleaved);
  // A clip whose samples are made on first use, once, by renderer (which should return
  // frames * channels values; it is padded with silence or cut to that). Long music is
  // made this way so that start-up does not pay for tracks nobody hears.
  AudioClip(std::string name, int channels, int64_t frames, Renderer renderer);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int64_t samples() const { return frames_; }  // per channel
  double length() const { return static_cast<double>(frames_) / SampleRate; }

  bool isReady() const { return ready_.load(std::memory_order_acquire); }
  // Renders a deferred clip now; sources call it on the main thread before they play to a
  // device, so the mixer never renders.
  void Prepare() const;
  std::span<const float> data() const;  // interleaved; prepares first
  // The samples once made, else null; never waits and never makes, so the audio thread
  // may ask.
  const float* samplesIfReady() const { return isReady() ? samples_.data() : nullptr; }

 private:
  std::string name_;
  int channels_ = 1;
  int64_t frames_ = 0;
  mutable Renderer renderer_;
  mutable std::vector<float> samples_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> ready_{false};
};

}  // namespace engine
