#include "content/audio/music.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace pursuit::content {
namespace {

using namespace synth;

// ---- instruments: one rendered note each, stamped wherever the pattern plays it ----

// The drums' lengths and noise, shared by the kit and the score, which knows each note's length
// before it is made.
constexpr double kKickSeconds = 0.32, kClapSeconds = 0.3, kBellSeconds = 1.0;
constexpr float kSnareSeconds = 0.25f;
struct Hit {
  uint32_t seed;
  float seconds, hz, q, attack, tau;
  bool highPass;
};
constexpr Hit kClosedHat{3, 0.06f, 8000, 0.7f, 0.0005f, 0.012f, true};
constexpr Hit kOpenHatHit{6, 0.3f, 7000, 0.7f, 0.001f, 0.09f, true};
constexpr Hit kShakerHit{4, 0.1f, 7500, 1.5f, 0.008f, 0.025f, false};

Buffer Kick() {
  Buffer b(Frames(kKickSeconds));
  Osc o;
  Envelope env(static_cast<int>(b.size()), 0.001f, 0.11f);
  Glider pitch(160, 45, 0.03f);
  for (float& s : b) s = env.Next() * o.Sine(pitch.Next());
  return b;
}

Buffer NoiseHit(uint32_t seed, float seconds, float hz, float q, float attack, float tau, bool highPass) {
  Buffer b(Frames(seconds));
  Noise noise(seed);
  Svf f;
  f.Set(hz, q);
  Envelope env(static_cast<int>(b.size()), attack, tau);
  for (float& s : b) s = env.Next() * (highPass ? f.High(noise()) : f.Band(noise()));
  return b;
}

Buffer NoiseHit(const Hit& h) { return NoiseHit(h.seed, h.seconds, h.hz, h.q, h.attack, h.tau, h.highPass); }

Buffer Snare() {
  Buffer b = NoiseHit(5, kSnareSeconds, 2000, 0.8f, 0.001f, 0.06f, false);
  Osc o;
  Envelope env(static_cast<int>(b.size()), 0.001f, 0.05f);
  for (int i = 0; i < static_cast<int>(b.size()); ++i) b[i] = 1.3f * b[i] + 0.6f * env.Next() * o.Sine(185);
  return b;
}

Buffer Clap() {
  Buffer b(Frames(kClapSeconds));
  for (int k = 0; k < 3; ++k) Stamp(b, NoiseHit(20 + k, 0.02f, 1500, 1.0f, 0.0005f, 0.004f, false), Frames(0.01 * k), 1.0f, false);
  Stamp(b, NoiseHit(23, 0.25f, 1500, 1.0f, 0.001f, 0.06f, false), Frames(0.03), 0.7f, false);
  return b;
}

// Bass with a low-pass that snaps shut: the driving tracks.
Buffer PluckBass(int midi, int length) {
  Buffer b(length);
  const float hz = NoteHz(static_cast<float>(midi));
  Osc saw, sub;
  Svf f;
  Envelope env(length, 0.002f, 0.4f, 0.01f);
  for (int i = 0; i < length; ++i) {
    if (i % 16 == 0) f.Set(250.0f + 2200.0f * std::exp(-static_cast<float>(i) / (0.07f * Rate)), 1.3f);
    b[i] = env.Next() * (f.Low(saw.Saw(hz)) + 0.5f * sub.Sine(hz * 0.5f));
  }
  return b;
}

// Round bass: the calm tracks.
Buffer SoftBass(int midi, int length) {
  Buffer b(length);
  const float hz = NoteHz(static_cast<float>(midi));
  Dds a(hz), c(hz * 2);
  Envelope env(length, 0.01f, 0.9f, 0.04f);
  for (float& x : b) x = env.Next() * (a.Sine() + 0.25f * c.Triangle());
  return b;
}

// One tone of the warm pad: two detuned saws, darkened as by two gentle poles at 1.4 kHz,
// without its envelope, so chords that share a tone share its render.
Wavetable PadSaw(float hz) {
  return Wavetable(std::min(48, static_cast<int>(6000 / hz)), [hz](int k) {
    const float f = static_cast<float>(k) * hz / 1400.0f;
    return 1.0f / (static_cast<float>(k) * (1.0f + f * f));
  });
}
Dds PadOscillator(int midi, bool upper) {
  const float hz = NoteHz(static_cast<float>(midi));
  return upper ? Dds(hz * 1.0035f, 0.13f * static_cast<float>(midi % 7)) : Dds(hz * 0.9965f, 0.61f);
}

Buffer PadTone(int midi, int length) {
  const Wavetable saw = PadSaw(NoteHz(static_cast<float>(midi)));
  Buffer b(length);
  Dds a = PadOscillator(midi, true), c = PadOscillator(midi, false);
  for (float& x : b) x = saw.At(a.Next()) + saw.At(c.Next());
  return b;
}

constexpr double kPadAttackSeconds = 0.25;
// The pad's envelope at frame i of n: rises slowly and rings on past length.
float PadEnvelope(int i, int n, int length) {
  const int attack = Frames(kPadAttackSeconds), release = n - length;
  float e = std::min(1.0f, static_cast<float>(i) / static_cast<float>(attack));
  if (i > length) e *= 1.0f - static_cast<float>(i - length) / static_cast<float>(release);
  return e;
}

// The pad's envelope over summed tones.
Buffer PadChord(const std::vector<const Buffer*>& tones, int length) {
  Buffer b(tones.empty() ? 0 : tones[0]->size());
  for (const Buffer* t : tones)
    for (size_t i = 0; i < b.size(); ++i) b[i] += (*t)[i];
  const int n = static_cast<int>(b.size());
  for (int i = 0; i < n; ++i) b[i] *= PadEnvelope(i, n, length) / static_cast<float>(tones.size());
  return b;
}

// Tine piano by two-operator FM; the brightness fades faster than the note.
Buffer EPiano(int midi, int length) {
  Buffer b(length);
  const float hz = NoteHz(static_cast<float>(midi));
  Dds mod(hz), car(hz);
  Envelope env(length, 0.002f, 0.7f, 0.03f);
  Glider brightness(1.5f * 0.159f, 0.2f * 0.159f, 0.25f);  // phase deviation, in cycles
  for (float& x : b) {
    const float deviation = brightness.Next() * mod.Sine();
    const auto offset = static_cast<uint32_t>(static_cast<int32_t>(deviation * 4294967296.0f));
    x = env.Next() * TableAt(SineTable.data(), car.Next() + offset);
  }
  return b;
}

// Three inharmonic partials, the higher ones fading first.
Buffer Bell(int midi) {
  Buffer b(Frames(kBellSeconds));
  const int n = static_cast<int>(b.size());
  const float hz = NoteHz(static_cast<float>(midi));
  Dds o1(hz), o2(hz * 2.76f), o3(hz * 5.4f);
  Envelope e1(n, 0.002f, 0.4f, 0.02f), e2(n, 0.002f, 0.18f, 0.02f), e3(n, 0.002f, 0.08f, 0.02f);
  for (float& s : b) s = e1.Next() * o1.Sine() + 0.35f * e2.Next() * o2.Sine() + 0.15f * e3.Next() * o3.Sine();
  return b;
}

// Short bright chord for off-beat hits.
Buffer Stab(const std::vector<int>& notes, float seconds) {
  Buffer b(Frames(seconds));
  const int n = static_cast<int>(b.size());
  for (int midi : notes) {
    const float hz = NoteHz(static_cast<float>(midi));
    Osc saw;
    Svf f;
    Envelope env(n, 0.002f, seconds * 0.6f, 0.02f);
    for (int i = 0; i < n; ++i) {
      if (i % 16 == 0) f.Set(700.0f + 2600.0f * std::exp(-static_cast<float>(i) / (0.05f * Rate)), 1.0f);
      b[i] += env.Next() * f.Low(saw.Saw(hz)) / static_cast<float>(notes.size());
    }
  }
  return b;
}

Buffer Lead(int midi, float seconds) {
  Buffer b(Frames(seconds));
  const int n = static_cast<int>(b.size());
  const float hz = NoteHz(static_cast<float>(midi));
  Osc sq;
  Svf f;
  Envelope env(n, 0.002f, seconds * 0.7f, 0.015f);
  for (int i = 0; i < n; ++i) {
    if (i % 16 == 0) f.Set(600.0f + 3500.0f * std::exp(-static_cast<float>(i) / (0.04f * Rate)), 1.2f);
    b[i] = env.Next() * f.Low(sq.Square(hz, 0.3f));
  }
  return b;
}

// ---- the sequencer ----

const std::vector<int>& ChordOf(const Song& song, int bar) { return song.chords[static_cast<size_t>(bar) % song.chords.size()]; }

}  // namespace

// The chord's root in the bass octave: low enough to carry, high enough for a phone.
int BassRoot(const Song& song, int bar) {
  const int lowest = song.style == Song::Style::Calm ? 40 : 33;
  int n = song.key + ChordOf(song, bar)[0];
  while (n >= lowest + 12) n -= 12;
  while (n < lowest) n += 12;
  return n;
}

// Root, third and fifth of the bar's own chord (its tones counted from its root, not from
// the key), then a half step into the next bar's root.
std::array<int, 4> WalkingBass(const Song& song, int bar) {
  const std::vector<int>& chord = ChordOf(song, bar);
  const int root = BassRoot(song, bar), next = BassRoot(song, bar + 1);
  auto above = [&](size_t tone) { return tone < chord.size() ? root + (chord[tone] - chord[0]) % 12 : root + 7; };
  return {root, above(1), above(2), next + (next > root ? -1 : 1)};
}

namespace {

enum Instrument { kKick, kSnare, kClap, kHat, kOpenHat, kShaker, kPluckBass, kSoftBass, kEPiano, kBell, kStab, kLead, kPad };

int Steps(const Song& song, int n) { return n * song.sixteenth(); }
// The tones of the progression's chord at index chord, at the key's octave plus shift.
std::vector<int> Voicing(const Song& song, int chord, int shift) {
  std::vector<int> v;
  for (int t : song.chords[static_cast<size_t>(chord)]) v.push_back(song.key + t + shift);
  return v;
}
float StabSeconds(const Song& song) { return song.variant == 0 ? 0.18f : 0.26f; }
float LeadSeconds(int kind) { return kind == 0 ? 0.14f : 0.2f; }
// A pad holds its bar and rings on half a second into the next.
int PadFrames(const Song& song) { return Steps(song, 16) + Frames(0.5); }

int NoteFrames(const Song& song, int instrument, int b) {
  switch (instrument) {
    case kKick: return Frames(kKickSeconds);
    case kSnare: return Frames(kSnareSeconds);
    case kClap: return Frames(kClapSeconds);
    case kHat: return Frames(kClosedHat.seconds);
    case kOpenHat: return Frames(kOpenHatHit.seconds);
    case kShaker: return Frames(kShakerHit.seconds);
    case kPluckBass:
    case kSoftBass:
    case kEPiano: return Steps(song, b);
    case kBell: return Frames(kBellSeconds);
    case kStab: return Frames(StabSeconds(song));
    case kLead: return Frames(LeadSeconds(b));
    case kPad: return PadFrames(song);
    default: return 0;
  }
}

// Writes the score: each note an instrument, a pitch or chord (a) and a length or kind (b).
class Sequencer {
 public:
  explicit Sequencer(const Song& song) : song_(song), step_(song.sixteenth()), rng_(song.seed) {}

  const std::vector<int>& Chord(int bar) const { return song_.chords[static_cast<size_t>(bar) % song_.chords.size()]; }
  // The chord's tones at the key's octave plus shift.
  std::vector<int> Voicing(int bar, int shift) const {
    std::vector<int> v;
    for (int t : Chord(bar)) v.push_back(song_.key + t + shift);
    return v;
  }
  int BassRoot(int bar) const { return content::BassRoot(song_, bar); }
  float Humanize(float gain) { return gain * (0.88f + 0.12f * rng_.Uniform()); }
  Noise& rng() { return rng_; }

  // The note's place in the score, which lists each note once.
  int Note(int instrument, int a, int b) {
    auto [it, fresh] = index_.try_emplace(std::tuple{instrument, a, b}, static_cast<int>(score_.notes.size()));
    if (fresh) score_.notes.push_back({instrument, a, b, NoteFrames(song_, instrument, b), instrument == kPad});
    return it->second;
  }
  int Pad(int chordKey, int shift) { return Note(kPad, chordKey, shift); }
  void At(int bar, int step, int note, float gain) {
    score_.events.push_back({static_cast<int64_t>(bar) * 16 * step_ + static_cast<int64_t>(step) * step_, note, gain});
  }
  Score Finish() { return std::move(score_); }

 private:
  const Song& song_;
  int step_;
  Noise rng_;
  Score score_;
  std::map<std::tuple<int, int, int>, int> index_;
};

// Notes of a chord are kept under the first bar of the progression with that chord.
int ChordKey(const Song& s, int bar) {
  const auto& chord = s.chords[static_cast<size_t>(bar) % s.chords.size()];
  return static_cast<int>(std::find(s.chords.begin(), s.chords.end(), chord) - s.chords.begin());
}

void Calm(Sequencer& q, const Song& s) {
  const int kick = q.Note(kKick, 0, 0);
  const int clap = q.Note(kClap, 0, 0);
  const int hat = q.Note(kHat, 0, 0);
  const int shaker = q.Note(kShaker, 0, 0);
  for (int bar = 0; bar < s.bars; ++bar) {
    const int c = ChordKey(s, bar);
    const bool last = bar == s.bars - 1;
    q.At(bar, 0, kick, 0.7f);
    q.At(bar, s.variant == 0 ? 8 : 10, kick, 0.55f);
    q.At(bar, 4, clap, 0.22f);
    q.At(bar, 12, clap, 0.22f);
    if (last) {
      q.At(bar, 14, clap, 0.15f);
      q.At(bar, 15, clap, 0.18f);
    }
    for (int st = 0; st < 16; ++st) {
      if (s.variant == 0 && st % 2 == 0) q.At(bar, st, hat, q.Humanize(st % 4 == 2 ? 0.14f : 0.09f));
      if (s.variant == 1) q.At(bar, st, shaker, q.Humanize(st % 2 ? 0.05f : 0.09f));
    }
    const int root = q.BassRoot(bar);
    if (s.variant == 0) {
      q.At(bar, 0, q.Pad(c, 0), 0.35f);
      const int fifth = WalkingBass(s, bar)[2];
      q.At(bar, 0, q.Note(kSoftBass, root, 6), 0.55f);
      q.At(bar, 6, q.Note(kSoftBass, root, 2), 0.4f);
      q.At(bar, 8, q.Note(kSoftBass, fifth, 6), 0.5f);
      q.At(bar, 14, q.Note(kSoftBass, root + 12, 2), 0.35f);
    } else {
      q.At(bar, 0, q.Pad(c, 0), 0.12f);
      // Two comping hits; each tone is one note, shared by the chords that hold it.
      const std::vector<int> voicing = q.Voicing(bar, 12);
      for (int midi : voicing) {
        const int tone = q.Note(kEPiano, midi, 6);
        q.At(bar, 0, tone, 0.3f / static_cast<float>(voicing.size()));
        q.At(bar, 10, tone, 0.24f / static_cast<float>(voicing.size()));
      }
      // Walking quarters toward the next bar's root.
      const std::array<int, 4> walk = WalkingBass(s, bar);
      for (int k = 0; k < 4; ++k)
        q.At(bar, 4 * k, q.Note(kSoftBass, walk[k], 4), k == 0 ? 0.55f : 0.45f);
    }
    // A sparse bell tune over the chord; every other bar in the second arrangement.
    if (last || (s.variant == 1 && bar % 2 == 1)) continue;
    const std::vector<int> tones = q.Voicing(bar, 12);
    static constexpr int places[] = {0, 3, 6, 8, 10, 12, 14};
    for (int k = 0, n = 2 + q.rng().Below(3); k < n; ++k) {
      const int note = tones[static_cast<size_t>(q.rng().Below(static_cast<int>(tones.size())))];
      q.At(bar, places[q.rng().Below(7)], q.Note(kBell, note, 0), q.Humanize(0.16f));
    }
  }
}

void Driving(Sequencer& q, const Song& s) {
  const int kick = q.Note(kKick, 0, 0);
  const int snare = q.Note(kSnare, 0, 0);
  const int hat = q.Note(kHat, 0, 0);
  const int open = q.Note(kOpenHat, 0, 0);
  // A two-bar riff on the chord tones, made once so it comes back each time.
  std::vector<std::pair<int, int>> riff;  // step in two bars, tone index (3 and up: an octave up)
  for (int st = 0; st < 32; ++st)
    if (st % 8 == 0 || q.rng().Uniform() < 0.35f) riff.emplace_back(st, q.rng().Below(5));

  for (int bar = 0; bar < s.bars; ++bar) {
    const int c = ChordKey(s, bar);
    const int section = s.variant == 0 ? bar / 8 : (bar % 16) / 4;  // where the arrangement thins or fills
    const bool breakdown = s.variant == 0 ? (bar >= 16 && bar < 20) : section == 2;
    const bool fill = bar % 8 == 7;
    // Drums.
    if (s.variant == 0) {
      for (int st = 0; st < 16; st += breakdown ? 8 : 4) q.At(bar, st, kick, 0.8f);
    } else {
      for (int st : {0, 3, 10}) q.At(bar, st, kick, 0.8f);
      if (bar % 2) q.At(bar, 6, kick, 0.6f);
    }
    q.At(bar, 4, snare, 0.5f);
    q.At(bar, 12, snare, 0.5f);
    if (s.variant == 1) {
      q.At(bar, 7, snare, 0.12f);
      q.At(bar, 15, snare, 0.1f);
    }
    if (fill)
      for (int st = 8; st < 16; ++st) q.At(bar, st, snare, 0.12f + 0.04f * static_cast<float>(st - 8));
    for (int st = 0; st < 16; ++st) {
      const bool offbeat = st % 4 == 2;
      if (offbeat && !breakdown) q.At(bar, st, open, 0.12f);
      else if (s.variant == 0 || st % 2 == 0) q.At(bar, st, hat, q.Humanize(st % 2 ? 0.08f : 0.12f));
    }
    // Bass: eighths with octave jumps, or a sixteenth gallop.
    const int root = q.BassRoot(bar);
    if (s.variant == 0) {
      for (int st = 0; st < 16; st += 2) {
        const int note = root + (st % 4 == 2 ? 12 : 0);
        q.At(bar, st, q.Note(kPluckBass, note, 2), breakdown ? 0.3f : 0.45f);
      }
    } else {
      for (int st : {0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15}) {
        const int note = root + (st == 14 ? 7 : 0);
        q.At(bar, st, q.Note(kPluckBass, note, 1), st % 4 == 0 ? 0.45f : 0.32f);
      }
    }
    // Chords: off-beat stabs, and a pad under the breakdown.
    const int stab = q.Note(kStab, c, 0);
    if (s.variant == 0) {
      for (int st : {3, 6, 11, 14}) q.At(bar, st, stab, 0.22f);
    } else {
      q.At(bar, 0, stab, 0.25f);
      q.At(bar, 10, stab, 0.2f);
    }
    if (breakdown) q.At(bar, 0, q.Pad(c, 0), 0.3f);
    // The gallop leaves the end of step 9 bare (and the riff does not always cover it): a quiet
    // pad carries it, or the track drops out for 50 ms a bar.
    else if (s.variant == 1) q.At(bar, 0, q.Pad(c, 0), 0.12f);
    // Melody: a running arpeggio, or the riff, once the first section has passed.
    if (section == 0) continue;
    const std::vector<int> tones = q.Voicing(bar, 24);
    auto tone = [&](int index) { return tones[static_cast<size_t>(index) % tones.size()] + 12 * (index / static_cast<int>(tones.size())); };
    if (s.variant == 0) {
      for (int st = 0; st < 16; ++st) {
        const int note = tone(st % 6 < 3 ? st % 3 : 5 - st % 6 + 3);
        q.At(bar, st, q.Note(kLead, note, 0), q.Humanize(0.11f));
      }
    } else {
      for (auto [st, index] : riff) {
        if (st / 16 != bar % 2) continue;
        const int note = tone(index) - 12;
        q.At(bar, st % 16, q.Note(kLead, note, 1), 0.16f);
      }
    }
  }
}

}  // namespace

// Chords in semitones above the key. Major: I 0 4 7, ii 2 5 9, iii 4 7 11, IV 5 9 12,
// V 7 11 14, vi 9 12 16. Minor: i 0 3 7, III 3 7 10, iv 5 8 12, V 7 11 14, VI 8 12 15, VII 10 14 17.
const std::vector<Song>& HubSongs() {
  static const std::vector<Song> songs = {
      {"hub_sunny_blocks", Song::Style::Calm, 0, 90, 12, 60,
       {{0, 4, 7, 11}, {9, 12, 16, 19}, {5, 9, 12, 16}, {7, 11, 14, 17}, {0, 4, 7, 11}, {4, 7, 11, 14},
        {5, 9, 12, 16}, {7, 11, 14, 17}, {9, 12, 16, 19}, {5, 9, 12, 16}, {2, 5, 9, 12}, {7, 11, 14, 17}},
       101},
      {"hub_town_square", Song::Style::Calm, 1, 100, 16, 53,
       {{0, 4, 7, 14}, {9, 12, 16}, {10, 14, 17, 21}, {7, 11, 14, 17}, {0, 4, 7, 14}, {4, 7, 11},
        {10, 14, 17, 21}, {7, 11, 14, 17}},
       202},
  };
  return songs;
}

const std::vector<Song>& LevelSongs() {
  static const std::vector<Song> songs = {
      {"level_pursuit", Song::Style::Driving, 0, 144, 24, 45, {{0, 3, 7}, {8, 12, 15}, {3, 7, 10}, {10, 14, 17}}, 303},
      {"level_getaway", Song::Style::Driving, 1, 150, 20, 50, {{0, 3, 7}, {8, 12, 15}, {5, 8, 12}, {7, 11, 14}}, 404},
  };
  return songs;
}

Score ScoreOf(const Song& song) {
  Sequencer q(song);
  if (song.style == Song::Style::Calm) Calm(q, song);
  else Driving(q, song);
  return q.Finish();
}

Buffer MakeNote(const Song& song, const Score::Note& note) {
  switch (note.instrument) {
    case kKick: return Kick();
    case kSnare: return Snare();
    case kClap: return Clap();
    case kHat: return NoiseHit(kClosedHat);
    case kOpenHat: return NoiseHit(kOpenHatHit);
    case kShaker: return NoiseHit(kShakerHit);
    case kPluckBass: return PluckBass(note.a, Steps(song, note.b));
    case kSoftBass: return SoftBass(note.a, Steps(song, note.b));
    case kEPiano: return EPiano(note.a, Steps(song, note.b));
    case kBell: return Bell(note.a);
    case kStab: return Stab(Voicing(song, note.a, 12), StabSeconds(song));
    case kLead: return Lead(note.a, LeadSeconds(note.b));
    case kPad: {
      const int ring = PadFrames(song);
      std::vector<Buffer> tones;
      for (int midi : Voicing(song, note.a, note.b)) tones.push_back(PadTone(midi, ring));
      std::vector<const Buffer*> sum;
      for (const Buffer& t : tones) sum.push_back(&t);
      return PadChord(sum, Steps(song, 16));
    }
    default: return {};
  }
}

HeldChord::HeldChord(const Song& song, const Score::Note& note) : length_(Steps(song, 16)), frames_(note.frames) {
  for (int midi : Voicing(song, note.a, note.b)) {
    const Dds a = PadOscillator(midi, true), c = PadOscillator(midi, false);
    tones_.push_back({PadSaw(NoteHz(static_cast<float>(midi))), a, c});
  }
}

void HeldChord::Add(int64_t from, int64_t to, float gain, float* out) const {
  const float count = static_cast<float>(tones_.size());
  for (int64_t j = std::max<int64_t>(from, 0); j < std::min<int64_t>(to, frames_); ++j) {
    // The same sums, in the same order, as PadTone and PadChord.
    float s = 0.0f;
    for (const Tone& t : tones_) {
      const auto n = static_cast<uint32_t>(j);
      const float x = t.saw.At(t.upper.PhaseAfter(n)) + t.saw.At(t.lower.PhaseAfter(n));
      s += x;
    }
    s *= PadEnvelope(static_cast<int>(j), frames_, length_) / count;
    out[j - from] += s * gain;
  }
}

Buffer RenderSong(const Song& song) {
  const Score score = ScoreOf(song);
  std::vector<Buffer> made(score.notes.size());
  std::vector<bool> done(score.notes.size(), false);
  Buffer out(static_cast<size_t>(song.frames()));
  for (const Score::Event& e : score.events) {
    if (!done[static_cast<size_t>(e.note)]) made[static_cast<size_t>(e.note)] = MakeNote(song, score.notes[static_cast<size_t>(e.note)]);
    done[static_cast<size_t>(e.note)] = true;
    Stamp(out, made[static_cast<size_t>(e.note)], e.at, e.gain, true);
  }
  Normalize(out, SongPeak);
  return out;
}

}  // namespace pursuit::content
