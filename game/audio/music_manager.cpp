/*
 * Chooses and plays the background track on one audio source. Init, the record's music switch and
 * a change of mode all end in Play, which stops the source or picks a track from the current
 * mode's list.
 */
#include "game/audio/music_manager.h"

#include "engine/core/random.h"
#include "game/record/data.h"
#include "game/util/instance.h"

namespace pursuit {

MusicManager* MusicManager::Instance() { return FindInstance(self); }

void MusicManager::Awake() {
  if (!self) self = this;
}

void MusicManager::SetMusicMode(pursuit::MusicMode mode) {
  if (mode == _musicMode) return;
  // Stored even while music is off, so switching it on later picks from the right list.
  _musicMode = mode;
  Play(SLS::Data().MusicEnabled.Value());
}

void MusicManager::Play(bool active) {
  if (!AudioSource) return;
  if (!active) {
    AudioSource->Stop();
    return;
  }
  const auto& tracks = _musicMode == pursuit::MusicMode::Level ? level : hub;
  if (tracks.empty()) return;
  AudioSource->clip = tracks[engine::Random::CosmeticRange(0, static_cast<int>(tracks.size()))];
  AudioSource->Play();
}

void MusicManager::Stop() {
  if (AudioSource) AudioSource->Stop();
}

void MusicManager::Init() {
  SField<bool>& enabled = SLS::Data().MusicEnabled;
  Play(enabled.Value());
  // The handler captures this, so the subscription is held as a member and ends with the manager.
  musicEnabledChanged = enabled.OnValueChanged.Add([this](bool on) { Play(on); });
}

}  // namespace pursuit
