/*
 * Moves the audio clock and gets clips made before they are heard. Without a device, each frame
 * advances the mixer by the time passed and renders into nothing; with one, Mix does that from the
 * audio thread and the frame hook serves streams instead. Warmed clips wait as weak references
 * until a device arrives, then go to the maker.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {
namespace {
std::vector<AudioSystem*> live;  // the newest is current, as with engines
}  // namespace

// The clock moves at the start of a frame, so during Update it reads the frame's unscaled
// time and a sound played then starts from there.
AudioSystem::AudioSystem(Engine& engine)
    : frameHook_(engine.OnStep(FrameStep::AudioClock, [this] { AdvanceWithFrame(); })) {
  live.push_back(this);
}

AudioSystem::~AudioSystem() { std::erase(live, this); }

AudioSystem* AudioSystem::Current() { return live.empty() ? nullptr : live.back(); }

void AudioSystem::AdvanceWithFrame() {
  maker_.Step();
  if (deviceDriven_) {
    mixer_->ServeStreams(std::llround(StreamAheadSeconds * SampleRate), StreamPagesPerFrame);
    return;
  }
  // Carries the fraction over so that rounding does not pile up: a frame of 369.23 samples renders
  // 369 and leaves 0.23 for the next.
  pendingSamples_ += static_cast<double>(Time::unscaledDeltaTime) * SampleRate;
  const double whole = std::floor(pendingSamples_);
  pendingSamples_ -= whole;
  mixer_->Render(nullptr, static_cast<int64_t>(whole), 1.0f);
}

void AudioSystem::SetDeviceDriven(bool driven) {
  // exchange returns the old value, so repeated calls and switching off end here. Clips already in
  // the mixer are queued before the warmed ones.
  if (deviceDriven_.exchange(driven) == driven || !driven) return;
  for (const auto& clip : mixer_->UnpreparedClips()) maker_.Make(clip);
  for (const auto& weak : warm_)
    if (auto clip = weak.lock()) maker_.Make(std::move(clip));
  warm_.clear();
}

void AudioSystem::Warm(const std::vector<std::shared_ptr<const AudioClip>>& clips) {
  for (const auto& clip : clips) {
    if (!clip || clip->isReady()) continue;
    if (deviceDriven_) maker_.Make(clip);
    else warm_.push_back(clip);
  }
}

void AudioSystem::PrepareForPlay(const std::shared_ptr<const AudioClip>& clip) {
  if (!deviceDriven_ || !clip || clip->isReady()) return;
  if (clip->length() <= MakeOnPlaySeconds) clip->Prepare();
  else maker_.Make(clip, /*first=*/true);
}

void AudioSystem::Mix(float* stereoOut, int frames) {
  if (!stereoOut || frames <= 0) return;
  // Relaxed order is enough, as no other data is published through the volume.
  mixer_->Render(stereoOut, frames, AudioListener::volume.load(std::memory_order_relaxed));
}

}  // namespace engine
