/*
 * Gathers the sound effects and music tracks as clips and wires them into a scene. The bank builds
 * one clip per sound collection and, through Tracks, one streamed clip per song; BuildAudio then
 * warms them all and hands them to the sources and the music manager. A collection's enum value is
 * its index both in the bank and in the sound manager's Clips, so the two loops over the
 * collections must keep the same numbering.
 */
#include "content/audio/sound_bank.h"

#include <string>

#include "content/audio/music.h"
#include "content/audio/song_stream.h"
#include "content/audio/sound_effects.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_manager.h"

namespace pursuit::content {
namespace {

// Each stream keeps a reference to its song, so the vector passed in must outlive the clips. The
// hub and level lists do, being function-local statics.
std::vector<ClipPtr> Tracks(const std::vector<Song>& songs) {
  std::vector<ClipPtr> out;
  for (const Song& song : songs)
    out.push_back(std::make_shared<const engine::AudioClip>(song.name, 1, song.frames(), std::make_shared<SongStream>(song)));
  return out;
}

}  // namespace

SoundBank::SoundBank() : hub_(Tracks(HubSongs())), level_(Tracks(LevelSongs())) {
  for (int i = 0; i < SoundCollectionCount; ++i) {
    const auto s = static_cast<SoundCollection>(i);
    // The lambda captures s by value, so it stays valid if the sound is made after this turn of
    // the loop has ended.
    sounds_[static_cast<size_t>(i)] =
        std::make_shared<const engine::AudioClip>(std::string(Name(s)), 1, SoundFrames(s), [s] { return MakeSound(s); });
  }
}

std::vector<ClipPtr> SoundBank::All() const {
  std::vector<ClipPtr> all(sounds_.begin(), sounds_.end());
  all.insert(all.end(), hub_.begin(), hub_.end());
  all.insert(all.end(), level_.begin(), level_.end());
  return all;
}

void BuildAudio(engine::Scene& scene) {
  const SoundBank bank;  // its clips live on in the sources and the music manager
  // With no current audio system the bus gains and the warming are skipped, but the objects below
  // are still created and wired.
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
    audio->mixer()->SetBusGain(engine::AudioBus::Effects, EffectsBusGain);
    audio->mixer()->SetBusGain(engine::AudioBus::Music, MusicBusGain);
    audio->Warm(bank.All());
  }

  engine::SceneObject& musicObject = scene.CreateObject("MusicManager");
  MusicManager& music = musicObject.AddComponent<MusicManager>();
  engine::AudioSource& musicSource = musicObject.AddComponent<engine::AudioSource>();
  musicSource.loop = true;
  musicSource.volume = 0.6f;  // under the effects
  musicSource.bus = engine::AudioBus::Music;
  musicSource.crossfade = MusicCrossfadeSeconds;  // a new track or mode takes over softly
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
