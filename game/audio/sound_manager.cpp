/*
 * Plays, stops and schedules effects by looking up the source at the effect's index. Each of these
 * calls first reads the sound switch from the record, so a change applies from the next call
 * without a subscription.
 */
#include "game/audio/sound_manager.h"

#include "engine/audio/audio_system.h"
#include "game/record/data.h"
#include "game/util/instance.h"

namespace pursuit {
namespace {
bool SoundOn() { return SLS::Data().SoundEnabled.Value(); }
}  // namespace

SoundManager* SoundManager::Instance() { return FindInstance(self); }

void SoundManager::Awake() {
  if (!self) self = this;
}

engine::AudioSource* SoundManager::Source(SoundCollection clip) const {
  const auto i = static_cast<size_t>(clip);
  // An index out of range gives null, which callers treat like an unassigned source.
  return i < Clips.size() ? Clips[i].Get() : nullptr;
}

void SoundManager::Play(SoundCollection clip) {
  if (!SoundOn()) return;
  if (engine::AudioSource* s = Source(clip)) s->Play();
}

void SoundManager::Stop(SoundCollection clip) {
  if (!SoundOn()) return;
  if (engine::AudioSource* s = Source(clip)) s->Stop();
}

void SoundManager::PlaySheduled(SoundCollection clip, float start) {
  if (!SoundOn()) return;
  engine::AudioSource* s = Source(clip);
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (s && audio) s->PlayScheduled(audio->dspTime() + start);
}

void SoundManager::PlaySheduled(SoundCollection clip, float start, float end) {
  if (!SoundOn()) return;
  engine::AudioSource* s = Source(clip);
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (!s || !audio) return;
  // One clock reading serves both times. The end also counts from now, not from the start: start
  // 0.5 and end 2 play for 1.5 seconds.
  const double now = audio->dspTime();
  s->PlayScheduled(now + start);
  s->SetScheduledEndTime(now + end);
}

void SoundManager::PlayButtonClick() { Play(SoundCollection::BUTTON_CLICK); }

// The base class requires Init; there is nothing to prepare, as the switch is read at each call.
void SoundManager::Init() {}

}  // namespace pursuit
