#pragma once
// Sampled sound: float PCM at 48 kHz, mono or stereo (interleaved left, right).
#include <atomic>
#include <memory>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The samples of a long clip made piece by piece while it plays (music), so that only what is
// about to be heard is kept. Any piece, in any order, comes out the same.
class ClipStream {
 public:
  virtual ~ClipStream() = default;
  // Once, before the first Read: whatever it must know of the whole.
  virtual void Prepare() = 0;
  // Writes frames [from, from + frames) of the clip, interleaved, into out; within its length.
  virtual void Read(int64_t from, int64_t frames, float* out) = 0;
  // No voice reads it for now: what it keeps for the next Read may go.
  virtual void Release() {}
};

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
  // A clip that keeps no samples: the mixer has stream's pages made just ahead of where it
  // plays. Prepare prepares the stream.
  AudioClip(std::string name, int channels, int64_t frames, std::shared_ptr<ClipStream> stream);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int64_t samples() const { return frames_; }  // per channel
  double length() const { return static_cast<double>(frames_) / SampleRate; }

  bool isReady() const { return ready_.load(std::memory_order_acquire); }
  bool isStreamed() const { return stream_ != nullptr; }
  // Renders a deferred clip now; sources call it on the main thread before they play to a
  // device, so the mixer never renders.
  void Prepare() const;
  // The kept samples, interleaved; prepares first. Empty for a streamed clip.
  std::span<const float> data() const;
  // Frames [from, from + frames) into out, interleaved, silence outside the clip; prepares
  // first, and a streamed clip makes them now. Not on the audio thread.
  void Read(int64_t from, int64_t frames, float* out) const;
  // A streamed clip nobody plays lets go of what it keeps between reads (game thread).
  void Release() const {
    if (stream_) stream_->Release();
  }
  // The samples once made, else null; never waits and never makes, so the audio thread
  // may ask.
  const float* samplesIfReady() const { return isReady() ? samples_.data() : nullptr; }

 private:
  // One of renderer and stream makes the samples; without either, or with a bad channel count
  // or length, the clip is empty.
  AudioClip(std::string name, int channels, int64_t frames, Renderer renderer, std::shared_ptr<ClipStream> stream);

  std::string name_;
  int channels_ = 1;
  int64_t frames_ = 0;
  mutable Renderer renderer_;
  std::shared_ptr<ClipStream> stream_;
  mutable std::vector<float> samples_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> ready_{false};
};

}  // namespace engine
