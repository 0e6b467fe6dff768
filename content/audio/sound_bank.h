#pragma once
// The game's own sounds and music, made in code.
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "game/audio/sound_collection.h"

namespace pursuit::content {

using ClipPtr = std::shared_ptr<const engine::AudioClip>;

// Every clip of the game, with its length, but no samples: a clip's samples are made when
// an audio device first needs them (see AudioSystem), so a headless run makes none and a
// start costs the same however many sounds the game has.
class SoundBank {
 public:
  SoundBank();

  const engine::AudioClip& Sound(SoundCollection s) const { return *SoundClip(s); }
  const ClipPtr& SoundClip(SoundCollection s) const { return sounds_[static_cast<size_t>(s)]; }
  const std::vector<ClipPtr>& HubMusic() const { return hub_; }
  const std::vector<ClipPtr>& LevelMusic() const { return level_; }

  // Effects first (they are short and played soonest), then the hub music, then the
  // level music.
  std::vector<ClipPtr> All() const;

 private:
  std::array<ClipPtr, SoundCollectionCount> sounds_;
  std::vector<ClipPtr> hub_;
  std::vector<ClipPtr> level_;
};

// How loud each part of the mix sits, for a phone speaker: the buses leave room for a
// helicopter, a burst, an explosion and the music at once, and the mixer's limiter
// catches the rest.
inline constexpr float EffectsBusGain = 0.5f;
inline constexpr float MusicBusGain = 0.5f;
inline constexpr float MusicCrossfadeSeconds = 0.6f;

// The main scene's "MusicManager" (the manager and its looping source) and "SoundManager"
// (the manager and one child source per effect) objects, on a bank of their own; sets
// the mix of the current audio system and hands it the clips to make if a device plays.
void BuildAudio(engine::Scene& scene);

}  // namespace pursuit::content
