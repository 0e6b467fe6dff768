#pragma once
// Plays the short effects, one scene source per effect, while sound is on.
#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_collection.h"

namespace pursuit {

class SoundManager : public AudioManager {
 public:
  static SoundManager* Instance();

  // Indexed by the effect; each source holds its clip, volume and looping from the scene.
  std::array<engine::Ref<engine::AudioSource>, SoundCollectionCount> Clips;

  // From the beginning, also when already playing. With sound off these do nothing, so an
  // effect started while sound was on keeps going through Stop.
  void Play(SoundCollection clip);
  void Stop(SoundCollection clip);
  // start (and end) seconds after the current time of the audio clock.
  void PlaySheduled(SoundCollection clip, float start);
  void PlaySheduled(SoundCollection clip, float start, float end);
  void PlayButtonClick();
  void Init() override;

  void Awake() override;

 private:
  engine::AudioSource* Source(SoundCollection clip) const;
  static inline engine::Ref<SoundManager> self;
};

}  // namespace pursuit
