#pragma once
// Plays the short effects, one scene source per effect, while sound is on.
#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_collection.h"

namespace pursuit {

class SoundManager : public AudioManager {
 public:
  static SoundManager* Instance();

  // Indexed by the effect; each source holds its clip, volume and looping from the scene.
  std::array<engine::Ref<engine::AudioSource>, SoundCollectionCount> Clips;

  // From the beginning, also when already playing; with sound off nothing sounds. A looping
  // effect is remembered as wanted from its Play to its Stop, whatever the switch says.
  void Play(SoundCollection clip);
  void Stop(SoundCollection clip);
  // start (and end) seconds after the current time of the audio clock.
  void PlaySheduled(SoundCollection clip, float start);
  void PlaySheduled(SoundCollection clip, float start, float end);
  void PlayButtonClick();
  // Follows the sound switch: off silences every effect at once, loops included; on again
  // restarts the loops still wanted (the rotor of a helicopter still out).
  void Init() override;

  void Awake() override;

 private:
  engine::AudioSource* Source(SoundCollection clip) const;
  void SoundSwitched(bool on);

  static inline engine::Ref<SoundManager> self;
  std::array<bool, SoundCollectionCount> loopWanted_{};
  bool soundOn_ = true;
  engine::Subscription soundEnabledChanged_;
};

}  // namespace pursuit
