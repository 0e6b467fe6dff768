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

class SoundBank {
 public:
  // The bank of this process, made at its first use. Its clips never change, so every
  // engine and test shares it.
  static const SoundBank& Get();

  // Makes every effect now; each track's samples are made when it is first played.
  SoundBank();

  const engine::AudioClip& Sound(SoundCollection s) const { return *SoundClip(s); }
  const ClipPtr& SoundClip(SoundCollection s) const { return sounds_[static_cast<size_t>(s)]; }
  const std::vector<ClipPtr>& HubMusic() const { return hub_; }
  const std::vector<ClipPtr>& LevelMusic() const { return level_; }

 private:
  std::array<ClipPtr, SoundCollectionCount> sounds_;
  std::vector<ClipPtr> hub_;
  std::vector<ClipPtr> level_;
};

// The main scene's "MusicManager" (the manager and its looping source) and "SoundManager"
// (the manager and one child source per effect) objects.
void BuildAudio(engine::Scene& scene);

}  // namespace pursuit::content
