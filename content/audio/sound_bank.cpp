#include "content/audio/sound_bank.h"

#include <string>

#include "content/audio/music.h"
#include "content/audio/sound_effects.h"
#include "engine/audio/audio_source.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_manager.h"

namespace pursuit::content {
namespace {

std::vector<ClipPtr> Tracks(const std::vector<Song>& songs) {
  std::vector<ClipPtr> out;
  for (const Song& song : songs)
    out.push_back(std::make_shared<const engine::AudioClip>(song.name, 1, song.frames(), [&song] { return RenderSong(song); }));
  return out;
}

}  // namespace

const SoundBank& SoundBank::Get() {
  static const SoundBank bank;
  return bank;
}

SoundBank::SoundBank() : hub_(Tracks(HubSongs())), level_(Tracks(LevelSongs())) {
  for (int i = 0; i < SoundCollectionCount; ++i) {
    const auto s = static_cast<SoundCollection>(i);
    sounds_[static_cast<size_t>(i)] = std::make_shared<const engine::AudioClip>(std::string(Name(s)), 1, MakeSound(s));
  }
}

void BuildAudio(engine::Scene& scene) {
  const SoundBank& bank = SoundBank::Get();

  engine::SceneObject& musicObject = scene.CreateObject("MusicManager");
  MusicManager& music = musicObject.AddComponent<MusicManager>();
  engine::AudioSource& musicSource = musicObject.AddComponent<engine::AudioSource>();
  musicSource.loop = true;
  musicSource.volume = 0.6f;  // under the effects
  music.AudioSource = musicSource;
  music.hub = bank.HubMusic();
  music.level = bank.LevelMusic();

  engine::SceneObject& soundObject = scene.CreateObject("SoundManager");
  SoundManager& sounds = soundObject.AddComponent<SoundManager>();
  for (int i = 0; i < SoundCollectionCount; ++i) {
    const auto s = static_cast<SoundCollection>(i);
    engine::SceneObject& child = scene.CreateObject(std::string(Name(s)), &soundObject.transform());
    engine::AudioSource& source = child.AddComponent<engine::AudioSource>();
    source.clip = bank.SoundClip(s);
    source.loop = IsLoop(s);
    sounds.Clips[static_cast<size_t>(i)] = source;
  }
}

}  // namespace pursuit::content
