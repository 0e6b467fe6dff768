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
AudioSystem::AudioSystem(Engine& engine) : frameHook_(engine.loadPhase.Add([this] { AdvanceWithFrame(); })) {
  live.push_back(this);
}

AudioSystem::~AudioSystem() { std::erase(live, this); }

AudioSystem* AudioSystem::Current() { return live.empty() ? nullptr : live.back(); }

void AudioSystem::AdvanceWithFrame() {
  if (deviceDriven_) return;
  pendingSamples_ += static_cast<double>(Time::unscaledDeltaTime) * SampleRate;
  const double whole = std::floor(pendingSamples_);
  pendingSamples_ -= whole;
  mixer_->Render(nullptr, static_cast<int64_t>(whole), 1.0f);
}

void AudioSystem::SetDeviceDriven(bool driven) {
  deviceDriven_ = driven;
  if (!driven) return;
  for (const auto& clip : mixer_->UnpreparedClips()) clip->Prepare();
  mixer_->Attach();
}

void AudioSystem::Mix(float* stereoOut, int frames) {
  if (!stereoOut || frames <= 0) return;
  std::fill(stereoOut, stereoOut + 2 * static_cast<size_t>(frames), 0.0f);
  mixer_->Render(stereoOut, frames, AudioListener::volume.load(std::memory_order_relaxed));
  for (float* s = stereoOut; s != stereoOut + 2 * static_cast<size_t>(frames); ++s) *s = std::clamp(*s, -1.0f, 1.0f);
}

}  // namespace engine
