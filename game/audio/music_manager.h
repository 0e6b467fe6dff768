#pragma once
// Plays one random track of the hub list or of the level list, while music is on.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/audio/audio_manager.h"
#include "game/audio/music_mode.h"

namespace pursuit {

class MusicManager : public AudioManager {
 public:
  // The first one to wake, or the first found.
  static MusicManager* Instance();

  engine::Ref<engine::AudioSource> AudioSource;  // its volume and looping come from the scene
  pursuit::MusicMode _musicMode = pursuit::MusicMode::Hub;
  std::vector<std::shared_ptr<const engine::AudioClip>> hub;
  std::vector<std::shared_ptr<const engine::AudioClip>> level;

  pursuit::MusicMode MusicMode() const { return _musicMode; }
  // A different mode starts a random track of its list (when music is on); the same mode
  // keeps the running track.
  void SetMusicMode(pursuit::MusicMode mode);

  // Off stops; on starts a random track of the current mode from its beginning.
  void Play(bool active);
  void Stop();
  // Starts as the record says and follows every write of the music switch.
  void Init() override;

  void Awake() override;

 private:
  static inline engine::Ref<MusicManager> self;
  engine::Subscription musicEnabledChanged;
};

}  // namespace pursuit
