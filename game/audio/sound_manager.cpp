/*
 * Plays an effect through the scene source that sits at the effect's own index in Clips, as long
 * as the saved sound switch is on. Besides the sources it keeps which loops were asked for and not
 * yet stopped, and the last switch state it acted on. Init subscribes to the switch; from then on
 * a change passes through SoundSwitched, which silences the sources or restarts the wanted loops.
 * An effect without a source is skipped.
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
  return i < Clips.size() ? Clips[i].Get() : nullptr;
}

void SoundManager::Play(SoundCollection clip) {
  engine::AudioSource* s = Source(clip);
  if (!s) return;
  // Noted before the switch is read, so a loop asked for while sound is off is heard once it comes
  // on.
  if (s->loop) loopWanted_[static_cast<size_t>(clip)] = true;
  if (SoundOn()) s->Play();
}

void SoundManager::Stop(SoundCollection clip) {
  engine::AudioSource* s = Source(clip);
  if (!s) return;
  loopWanted_[static_cast<size_t>(clip)] = false;
  s->Stop();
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
  // Both ends are measured from one reading of the clock: start 0.5 and end 2 give 1.5 seconds of
  // sound.
  const double now = audio->dspTime();
  s->PlayScheduled(now + start);
  s->SetScheduledEndTime(now + end);
}

void SoundManager::PlayButtonClick() { Play(SoundCollection::BUTTON_CLICK); }

void SoundManager::Init() {
  SField<bool>& enabled = SLS::Data().SoundEnabled;
  soundOn_ = enabled.Value();
  soundEnabledChanged_ = enabled.OnValueChanged.Add([this](bool on) { SoundSwitched(on); });
}

void SoundManager::SoundSwitched(bool on) {
  // A write that repeats the old value must not set running loops back to their beginning.
  if (on == soundOn_) return;
  soundOn_ = on;
  for (size_t i = 0; i < Clips.size(); ++i) {
    engine::AudioSource* s = Clips[i].Get();
    if (!s) continue;
    if (!on) s->Stop();
    else if (loopWanted_[i]) s->Play();
  }
}

}  // namespace pursuit
