#pragma once
// The music: a small step sequencer that plays bass, chords, melody and drums over a chord
// progression. Each track is a whole number of bars whose last notes ring over into its
// first, so it loops without a seam.
#include <array>
#include <cstdint>
#include <vector>

#include "content/audio/synth.h"

namespace pursuit::content {

struct Song {
  enum class Style { Calm, Driving };
  const char* name;
  Style style;
  int variant;  // which arrangement of its style
  int bpm;      // 720000 / bpm must be whole: a sixteenth is a whole number of samples
  int bars;
  int key;      // MIDI note of the key's root, around the chords' octave
  std::vector<std::vector<int>> chords;  // per bar, cycled: semitones above key, root first
  uint32_t seed;

  int sixteenth() const { return synth::Rate * 60 / (bpm * 4); }
  int64_t frames() const { return static_cast<int64_t>(bars) * 16 * sixteenth(); }
};

const std::vector<Song>& HubSongs();
const std::vector<Song>& LevelSongs();

// What a song plays, before a sample is made: each distinct note once, and every place one
// sounds, in the order the sequencer wrote them, which is the order their samples are summed.
struct Score {
  struct Note {
    int instrument, a, b;  // what MakeNote makes: an instrument, a pitch or chord, a length or kind
    int frames;            // its length, known before it is made
    bool held;             // a held chord: HeldChord makes any part of it
  };
  struct Event {
    int64_t at;  // frames into the loop
    int note;    // into notes
    float gain;
  };
  std::vector<Note> notes;
  std::vector<Event> events;
};
Score ScoreOf(const Song& song);
synth::Buffer MakeNote(const Song& song, const Score::Note& note);
// A held chord (the pad) from any frame on, the very samples MakeNote gives: its tones are
// oscillators of fixed pitch and its envelope a function of the frame, so a stream keeps none
// of its seconds, only a table per tone.
class HeldChord {
 public:
  HeldChord(const Song& song, const Score::Note& note);
  // out[i] += (frame from + i of the chord) * gain, for its frames from to to.
  void Add(int64_t from, int64_t to, float gain, float* out) const;

 private:
  struct Tone {
    synth::Wavetable saw;
    synth::Dds upper, lower;  // fresh: read by PhaseAfter
  };
  std::vector<Tone> tones_;
  int length_, frames_;
};

// The loudest sample of every track.
inline constexpr float SongPeak = 0.8f;
// The whole track at once: each note made once, added in where it sounds (round the loop),
// then scaled to SongPeak.
synth::Buffer RenderSong(const Song& song);

// The bass under a bar: the root of its chord in the bass octave, and the four quarters
// of the walking line (root, third, fifth, a half step into the next bar's root).
int BassRoot(const Song& song, int bar);
std::array<int, 4> WalkingBass(const Song& song, int bar);

}  // namespace pursuit::content
