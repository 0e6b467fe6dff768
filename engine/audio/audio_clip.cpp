/*
 * Holds a sound's samples or makes them when they are first needed. They come whole from the
 * caller, from a renderer that runs once, or piece by piece from a stream. Deferred work happens
 * inside one call_once in Prepare, and ready_ is stored with release order afterwards, so a thread
 * that sees it set also sees the samples. The length is fixed at construction and known before
 * anything is made.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

// Zero marks a bad count; the constructors turn it into an empty mono clip, so channels_ is never
// zero when it divides.
int CheckedChannels(const std::string& name, int channels) {
  if (channels == 1 || channels == 2) return channels;
  log::Error("audio clip " + name + ": " + std::to_string(channels) + " channels; only 1 or 2 are played");
  return 0;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<float> interleaved) : name_(std::move(name)) {
  channels_ = CheckedChannels(name_, channels);
  if (channels_ == 0) {
    channels_ = 1;
    interleaved.clear();
  }
  // Integer division drops a partial frame: 7 stereo values give 3 frames, and the resize cuts the
  // seventh.
  frames_ = static_cast<int64_t>(interleaved.size()) / channels_;
  interleaved.resize(static_cast<size_t>(frames_ * channels_));
  samples_ = std::move(interleaved);
  std::call_once(once_, [] {});  // nothing left to make: Prepare returns at once
  ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int channels, int64_t frames, Renderer renderer)
    : AudioClip(std::move(name), channels, frames, std::move(renderer), nullptr) {}

AudioClip::AudioClip(std::string name, int channels, int64_t frames, std::shared_ptr<ClipStream> stream)
    : AudioClip(std::move(name), channels, frames, nullptr, std::move(stream)) {}

AudioClip::AudioClip(std::string name, int channels, int64_t frames, Renderer renderer, std::shared_ptr<ClipStream> stream)
    : name_(std::move(name)), renderer_(std::move(renderer)), stream_(std::move(stream)) {
  channels_ = CheckedChannels(name_, channels);
  if (channels_ == 0 || frames < 0 || (!renderer_ && !stream_)) {
    channels_ = channels_ == 0 ? 1 : channels_;
    frames = 0;
    renderer_ = nullptr;
    stream_ = nullptr;
  }
  frames_ = frames;
}

void AudioClip::Prepare() const {
  std::call_once(once_, [this] {
    if (stream_) {
      stream_->Prepare();
      ready_.store(true, std::memory_order_release);
      return;
    }
    if (renderer_) samples_ = renderer_();
    renderer_ = nullptr;  // its captures may be large
    // Read copies by frames_, so the vector has to hold that many frames whatever the renderer
    // returned.
    samples_.resize(static_cast<size_t>(frames_ * channels_), 0.0f);
    ready_.store(true, std::memory_order_release);
  });
}

std::span<const float> AudioClip::data() const {
  Prepare();
  return samples_;
}

void AudioClip::Read(int64_t from, int64_t frames, float* out) const {
  if (frames <= 0) return;
  Prepare();
  std::fill(out, out + frames * channels_, 0.0f);
  // Clamps the range to the clip and shifts the target to match: 5 frames from -2 read clip frames
  // 0 to 2 into out from its third frame, leaving two silent frames before them.
  const int64_t first = std::clamp<int64_t>(from, 0, frames_), last = std::clamp<int64_t>(from + frames, 0, frames_);
  if (first >= last) return;
  float* into = out + (first - from) * channels_;
  if (stream_) stream_->Read(first, last - first, into);
  else std::copy(samples_.begin() + first * channels_, samples_.begin() + last * channels_, into);
}

}  // namespace engine
