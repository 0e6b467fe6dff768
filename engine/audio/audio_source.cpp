/*
 * Ties a component to one mixer voice. The voice is taken at the first play and kept through stops
 * until the source is destroyed or another mixer is current. The mixer is held weakly, so calls
 * made after it is gone do nothing. Volume and loop are compared in Update and sent only when
 * changed.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {
namespace {

int64_t ToSample(double dspTime) {
  // Infinity becomes Never, while NaN and minus infinity become 0, since llround has no result for
  // them. A finite 0.5 s gives sample 24000.
  if (!std::isfinite(dspTime)) return dspTime > 0 ? Mixer::Never : 0;
  return std::llround(std::max(0.0, dspTime) * AudioSystem::SampleRate);
}

}  // namespace

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::Begin(int64_t startAt) {
  if (!clip || !isActiveAndEnabled()) return;
  AudioSystem* system = AudioSystem::Current();
  if (!system) {
    static bool told = false;
    if (!std::exchange(told, true)) log::Warning("no audio system: audio sources stay silent");
    return;
  }
  if (mixer_.lock() != system->mixer()) {  // first play, or a new audio system since
    ReleaseVoice();
    mixer_ = system->mixer();
    voice_ = system->mixer()->AddVoice(bus);
  }
  system->PrepareForPlay(clip);  // headless, nobody hears it: not made
  // Play passes both values itself, so the next Update has nothing to send again.
  sentVolume_ = volume;
  sentLoop_ = loop;
  const double fade = std::isfinite(crossfade) ? std::clamp<double>(crossfade, 0.0, 10.0) : 0.0;
  system->mixer()->Play(voice_, clip, volume, loop, startAt, std::llround(fade * AudioSystem::SampleRate));
}

void AudioSource::Play() { Begin(Mixer::Now); }

void AudioSource::PlayScheduled(double dspTime) { Begin(ToSample(dspTime)); }

void AudioSource::Stop() {
  if (auto m = mixer_.lock()) m->Stop(voice_);
}

void AudioSource::SetScheduledEndTime(double dspTime) {
  if (auto m = mixer_.lock()) m->SetEnd(voice_, ToSample(dspTime));
}

bool AudioSource::isPlaying() const {
  auto m = mixer_.lock();
  return m && m->State(voice_).playing;
}

int64_t AudioSource::timeSamples() const {
  auto m = mixer_.lock();
  return m ? m->State(voice_).position : 0;
}

double AudioSource::time() const { return static_cast<double>(timeSamples()) / AudioSystem::SampleRate; }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  if (volume == sentVolume_ && loop == sentLoop_) return;
  sentVolume_ = volume;
  sentLoop_ = loop;
  if (auto m = mixer_.lock()) m->SetParams(voice_, volume, loop);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

void AudioSource::ReleaseVoice() {
  // Runs from OnDestroy and again from the destructor; the resets below make the second call do
  // nothing.
  if (auto m = mixer_.lock(); m && voice_ >= 0) m->RemoveVoice(voice_);
  mixer_.reset();
  voice_ = -1;
}

}  // namespace engine
