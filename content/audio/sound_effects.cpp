/*
 * Synthesizes the game's sound effects as sample buffers. Small helpers add layers into a caller's
 * buffer at a sample offset, one recipe per sound stacks them, and Finish fades the ends and sets
 * the peak. The two looping sounds skip Finish, because a fade would be heard at the seam, and
 * fold their ringing tail back onto the start instead. SoundFrames gives a length without
 * rendering, so it must agree with the recipe MakeSound runs. Layers in a recipe draw from one
 * noise generator, so reordering them changes the sound.
 */
#include "content/audio/sound_effects.h"

#include <cmath>

namespace pursuit::content {
namespace {

using namespace synth;

// In samples: 60 / 800 is 0.075 s, which at 48000 samples a second is 3600. BurstEnd repeats the
// number as a literal, so the two must change together.
constexpr int kBurstPeriod = 3600;  // 800 rounds a minute

// An exponential glide from a to b with time constant tau, at sample i.
float Glide(float a, float b, float tau, int i) { return b + (a - b) * std::exp(-static_cast<float>(i) / (tau * Rate)); }

// A one-shot ends on silence and starts without a step.
Buffer Finish(Buffer b, float peak) {
  // Fade comes first because a click's loudest samples can lie inside the fade, and the peak
  // should be set on what is left.
  Fade(b, 0.0003f, 0.006f);
  Normalize(b, peak);
  return b;
}

// Low sine whose pitch falls: the body of thuds, kicks and booms. drive > 0 rounds it
// toward a square, whose overtones carry the thump on speakers too small for its pitch.
void AddThump(Buffer& b, int at, float from, float to, float pitchTau, float ampTau, float gain, float drive = 0) {
  // Eight time constants take the decay to about 0.0003 of its start, so stopping there is
  // inaudible. The buffer's end may cut it sooner: Crash asks for 0.96 s but has 0.835 s left.
  const int n = std::min(static_cast<int>(b.size()) - at, Frames(ampTau * 8));
  Osc o;
  Envelope env(n, 0.001f, ampTau);
  Glider pitch(from, to, pitchTau);
  // Dividing by tanh(drive) keeps a full-scale sine at 1, so drive changes the tone and not the
  // peak. For drive 1.5, tanh gives 0.905 and norm is 1.105. Zero drive takes the plain sine path,
  // since tanh(0) would divide by zero.
  const float norm = drive > 0 ? 1.0f / std::tanh(drive) : 1.0f;
  for (int i = 0; i < n; ++i) {
    const float x = o.Sine(pitch.Next());
    b[at + i] += gain * env.Next() * (drive > 0 ? norm * std::tanh(drive * x) : x);
  }
}

// Band-passed noise burst.
void AddNoiseBurst(Buffer& b, int at, int length, Noise& noise, float hz, float q, float tau, float gain) {
  // Clipping to the room left lets a caller place a burst near the end without writing past it.
  // The decay comes from tau; length only bounds it.
  length = std::min(length, static_cast<int>(b.size()) - at);
  Svf f;
  f.Set(hz, q);
  Envelope env(length, 0.0005f, tau);
  for (int i = 0; i < length; ++i) b[at + i] += gain * env.Next() * f.Band(noise());
}

// Decaying sine partials: bells, clangs, casings.
void AddPartials(Buffer& b, int at, std::initializer_list<std::array<float, 3>> partials) {  // hz, tau, gain
  for (const auto& [hz, tau, gain] : partials) {
    // Each partial has its own oscillator, decay and length, so short ones stop early while the
    // others ring on.
    const int n = std::min(static_cast<int>(b.size()) - at, Frames(tau * 7));
    Osc o;
    Envelope env(n, 0.0005f, tau);
    for (int i = 0; i < n; ++i) b[at + i] += gain * env.Next() * o.Sine(hz);
  }
}

Buffer ButtonClick() {
  Buffer b(Frames(0.045));
  Noise noise(11);
  AddPartials(b, 0, {{2200, 0.006f, 1.0f}, {3300, 0.004f, 0.4f}});
  AddNoiseBurst(b, 0, Frames(0.01), noise, 6000, 0.7f, 0.002f, 0.5f);
  return Finish(b, 0.5f);
}

Buffer Coin() {  // buy_1
  Buffer b(Frames(0.2));
  Osc o;
  OnePole lp;
  lp.SetCutoff(5000);
  // A single oscillator and envelope span both pitches, so the step from 988 to 1319 Hz, about a
  // fourth, comes without a new attack.
  const int split = Frames(0.05);
  Envelope env(static_cast<int>(b.size()), 0.001f, 0.08f);
  for (int i = 0; i < static_cast<int>(b.size()); ++i) b[i] = env.Next() * lp.Low(o.Square(i < split ? 988.0f : 1319.0f));
  return Finish(b, 0.55f);
}

Buffer BuyUpgrade() {
  Buffer b(Frames(0.7));
  const int notes[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) {
    const int at = Frames(0.07 * k);
    // Notes start 70 ms apart and each may ring to the end of the buffer, so the arpeggio piles up
    // into a chord. The last one decays more slowly and carries the vibrato.
    const int n = static_cast<int>(b.size()) - at;
    const float hz = NoteHz(static_cast<float>(notes[k]));
    Osc tri, sq;
    Envelope env(n, 0.002f, k == 3 ? 0.2f : 0.09f);
    for (int i = 0; i < n; ++i) {
      // Sin takes its phase in cycles, so this is a 6 Hz wobble of 0.6 percent, about a tenth of a
      // semitone.
      const float vibrato = k == 3 ? 1.0f + 0.006f * Sin(6.0f * static_cast<float>(i) / Rate) : 1.0f;
      b[at + i] += env.Next() * (0.7f * tri.Triangle(hz * vibrato) + 0.2f * sq.Square(2 * hz * vibrato, 0.25f));
    }
  }
  return Finish(b, 0.7f);
}

Buffer Merge() {  // marge_1
  Buffer b(Frames(0.32));
  Osc a, c;
  const int n = static_cast<int>(b.size());
  // Aiming past the goal keeps the rise from flattening out: after 0.32 s it has reached about
  // 1048 Hz.
  Glider rise(300, 1200 * 1.2f, 0.3f);  // most of the way to 1200 Hz by the end
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float hz = rise.Next();
    // Half a sine cycle, squared below, so the level leaves and returns to zero with no slope: 0
    // at the start, 0.5 a quarter of the way in, 1 in the middle.
    const float hump = Sin(0.5f * t);
    b[i] = hump * hump * (a.Sine(hz) + 0.5f * c.Sine(1.5f * hz));
  }
  return Finish(b, 0.6f);
}

Buffer Crash() {  // AUTO_CRACH
  Buffer b(Frames(0.85));
  Noise noise(41);
  const int n = static_cast<int>(b.size());
  Svf f;
  Envelope env(n, 0.001f, 0.18f);
  for (int i = 0; i < n; ++i) {
    // Retuning every 32 samples, about 0.7 ms, saves an exponential per sample and is still too
    // fine to hear as steps. Index 0 qualifies, so the filter is set before its first sample.
    if (i % 32 == 0) f.Set(Glide(2500, 300, 0.15f, i), 0.8f);
    b[i] += env.Next() * f.Low(noise());
  }
  AddThump(b, Frames(0.015), 110, 55, 0.05f, 0.12f, 0.9f);  // the body lands just after the first crunch
  AddPartials(b, 0, {{523, 0.12f, 0.25f}, {1247, 0.09f, 0.2f}, {2113, 0.07f, 0.15f}, {3371, 0.05f, 0.12f}});
  for (int k = 0; k < 7; ++k) AddNoiseBurst(b, Frames(0.08 + 0.06 * k + 0.02 * noise.Uniform()), Frames(0.03), noise, 7000, 4, 0.006f, 0.5f);
  return Finish(b, 0.85f);
}

// A brass-like voice: saw through a low-pass that opens with each note.
void AddBrassNote(Buffer& b, int at, int length, float midi, float vibratoDepth, float gain) {
  length = std::min(length, static_cast<int>(b.size()) - at);
  const float hz = NoteHz(midi);
  Osc saw, sq, lfo;
  Svf f;
  Envelope env(length, 0.015f, 2.0f, 0.05f);
  for (int i = 0; i < length; ++i) {
    // The cutoff follows the pitch, so all notes share one timbre: for note 67, about 392 Hz, it
    // falls from 3136 toward 980 Hz, brightest at the attack.
    if (i % 32 == 0) f.Set(Glide(hz * 8, hz * 2.5f, 0.12f, i), 0.9f);
    const float vib = 1.0f + vibratoDepth * lfo.Sine(5.5f);
    b[at + i] += gain * env.Next() * f.Low(0.7f * saw.Saw(hz * vib) + 0.3f * sq.Square(hz * vib * 0.5f));
  }
}

Buffer Defeat() {
  Buffer b(Frames(1.75));
  const float notes[] = {67, 66, 65};
  // Each note lasts 0.34 s of a 0.36 s step, leaving a short gap. The final note starts at 1.08 s,
  // three steps in, and ends at 1.74 s, just inside the buffer.
  for (int k = 0; k < 3; ++k) AddBrassNote(b, Frames(0.36 * k), Frames(0.34), notes[k], 0.004f, 1.0f);
  AddBrassNote(b, Frames(1.08), Frames(0.66), 64, 0.02f, 1.0f);
  return Finish(b, 0.7f);
}

Buffer Victory() {
  Buffer b(Frames(1.95));
  const float run[] = {67, 72, 76};
  for (int k = 0; k < 3; ++k) AddBrassNote(b, Frames(0.12 * k), Frames(0.11), run[k], 0.0f, 0.8f);
  // Three steps of 0.12 s, so the chord lands on the beat after the run. Its four voices sound
  // together, hence their lower gain.
  const int chord = Frames(0.36);
  for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) AddBrassNote(b, chord, static_cast<int>(b.size()) - chord, note, 0.008f, 0.45f);
  Noise noise(61);
  const int n = static_cast<int>(b.size()) - chord;
  OnePole hp;
  hp.SetCutoff(5000);
  Envelope env(n, 0.02f, 0.5f, 0.2f);
  for (int i = 0; i < n; ++i) b[chord + i] += 0.12f * env.Next() * hp.High(noise());
  return Finish(b, 0.75f);
}

Buffer PlaceBarrier() {
  Buffer b(Frames(0.3));
  Noise noise(71);
  AddThump(b, 0, 220, 70, 0.04f, 0.08f, 1.0f);
  AddNoiseBurst(b, 0, Frames(0.02), noise, 3000, 0.6f, 0.004f, 0.6f);
  // The high Q narrows the noise around 900 Hz until it rings almost like a pitch.
  AddNoiseBurst(b, 0, Frames(0.15), noise, 900, 8, 0.03f, 1.2f);
  return Finish(b, 0.8f);
}

Buffer SniperShoot() {
  // The shot is built apart from the output so that the echoes can copy it whole.
  Buffer dry(Frames(0.5));
  Noise noise(81);
  OnePole hp;
  hp.SetCutoff(3000);
  Envelope crack(Frames(0.06), 0.0002f, 0.005f);
  for (int i = 0; i < Frames(0.06); ++i) dry[i] += 1.2f * crack.Next() * hp.High(noise());
  AddNoiseBurst(dry, 0, Frames(0.4), noise, 700, 0.7f, 0.08f, 1.0f);
  AddThump(dry, 0, 90, 45, 0.05f, 0.15f, 0.3f);
  AddThump(dry, 0, 520, 240, 0.03f, 0.07f, 0.8f, 1.5f);  // the body a phone can play
  // Echoes off the houses: later, duller copies.
  Buffer b(Frames(1.25));
  Stamp(b, dry, 0, 1.0f, false);
  for (auto [delay, gain] : {std::pair{0.25, 0.35f}, std::pair{0.55, 0.15f}}) {
    // Each echo filters a fresh copy of the dry shot with a new filter, so neither depends on the
    // other. The later one ends at 1.05 s, within the 1.25 s buffer.
    Buffer echo = dry;
    OnePole lp;
    lp.SetCutoff(1200);
    for (float& s : echo) s = lp.Low(s);
    Stamp(b, echo, Frames(delay), gain, false);
  }
  return Finish(b, 0.9f);
}

// One tau drives all three layers, so they die together after about eight of them. For GunShoot
// that is 8 * 0.035 = 0.28 s, exactly its buffer.
void AddGunShot(Buffer& b, int at, Noise& noise, float gain, float hz, float tau) {
  AddNoiseBurst(b, at, Frames(tau * 8), noise, hz, 0.9f, tau, 1.6f * gain);
  AddThump(b, at, 130, 60, 0.02f, tau, 0.3f * gain);
  AddThump(b, at, 600, 320, 0.015f, tau, 0.5f * gain, 1.5f);
}

Buffer GunShoot() {
  Buffer b(Frames(0.28));
  Noise noise(91);
  AddGunShot(b, 0, noise, 1.0f, 1600, 0.035f);
  return Finish(b, 0.8f);
}

Buffer PoliceCar() {
  Buffer b(Frames(0.75));
  const int n = static_cast<int>(b.size());
  Osc sq, saw, lfo;
  OnePole lp;
  lp.SetCutoff(4000);
  const int up = Frames(0.32);
  // The fall starts at the pitch the rise has reached after 0.32 s, about 1513 Hz, so the turn has
  // no jump. Only one of the two advances per sample.
  Glider rise(650, 1550, 0.1f), fall(Glide(650, 1550, 0.1f, up), 900, 0.12f);
  for (int i = 0; i < n; ++i) {
    float hz = i < up ? rise.Next() : fall.Next();
    hz *= 1.0f + 0.015f * lfo.Sine(18);
    const float t = static_cast<float>(i) / Rate;
    // A 10 ms ramp in and a 120 ms ramp out that reaches zero at 0.75 s; that literal must match
    // the buffer's length.
    const float amp = std::min(1.0f, t / 0.01f) * std::min(1.0f, (0.75f - t) / 0.12f);
    b[i] = amp * lp.Low(0.6f * sq.Square(hz) + 0.4f * saw.Saw(hz));
  }
  return Finish(b, 0.6f);
}

Buffer AirDeflate() {
  Buffer b(Frames(1.1));
  Noise noise(111);
  const int n = static_cast<int>(b.size());
  Svf f;
  Osc flutter;
  Glider decay(1, 0, 0.45f);
  for (int i = 0; i < n; ++i) {
    if (i % 32 == 0) f.Set(Glide(5000, 1200, 0.35f, i), 2.0f);
    const float t = static_cast<float>(i) / Rate;
    // The flutter dips the level between 1 and 0.7, 25 times a second. The decay is still near
    // 0.09 at the end, and Finish fades out the rest.
    const float amp = std::min(1.0f, t / 0.01f) * decay.Next() * (1.0f - 0.3f * (0.5f + 0.5f * flutter.Sine(25)));
    b[i] = amp * f.Band(noise());
  }
  return Finish(b, 0.6f);
}

Buffer BarrierImpact() {
  Buffer b(Frames(0.45));
  Noise noise(121);
  // The partials are not multiples of a common pitch, which reads as struck metal rather than a
  // note, and the higher ones die sooner.
  AddPartials(b, 0, {{310, 0.25f, 0.5f}, {742, 0.15f, 0.4f}, {1190, 0.1f, 0.35f}, {1705, 0.08f, 0.25f}, {2450, 0.05f, 0.2f}});
  AddNoiseBurst(b, 0, Frames(0.08), noise, 500, 0.7f, 0.02f, 1.2f);
  return Finish(b, 0.8f);
}

Buffer MineExplode() {
  Buffer b(Frames(1.8));
  Noise noise(131);
  const int n = static_cast<int>(b.size());
  AddThump(b, 0, 80, 28, 0.3f, 0.5f, 0.3f, 2.5f);
  AddThump(b, 0, 440, 200, 0.1f, 0.25f, 0.8f, 1.5f);  // the body a phone can play
  Svf f;
  Envelope env(n, 0.003f, 0.4f);
  for (int i = 0; i < n; ++i) {
    if (i % 32 == 0) f.Set(Glide(4000, 600, 0.35f, i), 0.7f);
    b[i] += 0.9f * env.Next() * f.Low(noise());
  }
  // Debris: sparse crackles dying away.
  for (int k = 0; k < 40; ++k) {
    // Multiplying two random draws crowds the crackles toward the start. Their gain falls with
    // time too: 0.45 at 0.05 s, 0.06 at 1.05 s.
    const float t = 0.05f + 1.1f * noise.Uniform() * noise.Uniform();
    AddNoiseBurst(b, Frames(t), Frames(0.02), noise, 3000 + 3000 * noise.Uniform(), 2, 0.003f, 0.5f * std::exp(-t / 0.5f));
  }
  return Finish(b, 0.9f);
}

Buffer BurstLoop() {
  const int period = kBurstPeriod;
  const int length = 8 * period;
  // A round rings for 0.144 s, longer than the 0.075 s period, so the eighth runs past the loop's
  // 28800 samples. The extra 0.2 s catches that tail.
  Buffer b(length + Frames(0.2));
  Noise noise(141);
  for (int k = 0; k < 8; ++k) AddGunShot(b, k * period, noise, 0.85f + 0.15f * noise.Uniform(), 1100, 0.018f);
  // Wrapping precedes the level steps because the folded tail adds to the opening samples and can
  // raise the peak.
  WrapTail(b, length);
  RemoveOffset(b);
  Normalize(b, 0.8f);
  return b;
}

// The burst's last two rounds at its own rate, the bolt closing, the echo and the casings.
Buffer BurstEnd() {
  Buffer b(Frames(0.75));
  Noise noise(151);
  // Same filter and decay as the loop's rounds, with the next round one period later, so the
  // rhythm carries on when this follows the loop.
  AddNoiseBurst(b, 0, Frames(0.15), noise, 1100, 0.9f, 0.018f, 1.4f);
  AddNoiseBurst(b, 3600, Frames(0.2), noise, 950, 0.9f, 0.025f, 1.2f);
  AddThump(b, 3600, 100, 50, 0.03f, 0.05f, 0.5f);
  AddPartials(b, Frames(0.2), {{2500, 0.012f, 0.35f}, {3700, 0.008f, 0.25f}});
  Buffer tail(b.size());
  AddNoiseBurst(tail, 0, Frames(0.5), noise, 400, 0.6f, 0.12f, 0.6f);
  // The echo enters 20 ms after the second round, at sample 3600 + 960 = 4560.
  Stamp(b, tail, 3600 + Frames(0.02), 1.0f, false);
  AddPartials(b, Frames(0.3), {{4200, 0.04f, 0.2f}, {6100, 0.03f, 0.1f}});
  AddPartials(b, Frames(0.42), {{5100, 0.035f, 0.18f}});
  AddPartials(b, Frames(0.5), {{6300, 0.03f, 0.15f}, {3900, 0.03f, 0.08f}});
  return Finish(b, 0.8f);
}

Buffer Helicopter() {
  const int length = Rate;  // one second: 20 blade passes, whole cycles of the whine
  Buffer b(length + Frames(0.1));
  Noise noise(161);
  // 20 passes of 2400 samples fill the 48000 exactly, so the beat stays even across the seam. The
  // last starts at 45600 and rings past the end, into the extra room that WrapTail folds back.
  for (int k = 0; k < 20; ++k) {
    AddNoiseBurst(b, k * 2400, Frames(0.08), noise, 350, 0.8f, 0.012f, 1.6f);
    AddThump(b, k * 2400, 90, 60, 0.02f, 0.015f, 0.5f);
  }
  WrapTail(b, length);
  // A steady wash: noise of the loop's own length, filtered round the loop twice so the
  // filter's state at the seam is the same on both sides.
  Buffer wash(length);
  for (float& s : wash) s = noise();
  OnePole lp;
  lp.SetCutoff(900);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < length; ++i) {
      const float y = lp.Low(wash[i]);
      // The first pass only settles the filter; its output is dropped.
      if (pass == 1) b[i] += 0.25f * y;
    }
  for (int i = 0; i < length; ++i) {  // phase from the sample index: exact at the seam
    // Both tones make a whole number of cycles in the loop. The remainder is taken in integers, so
    // no rounding builds up, and the largest product, about 130 million, fits an int.
    b[i] += 0.05f * Sin(static_cast<float>(i * 1800 % Rate) / Rate) + 0.03f * Sin(static_cast<float>(i * 2700 % Rate) / Rate);
  }
  RemoveOffset(b);
  Normalize(b, 0.7f);
  return b;
}

Buffer RocketLaunch() {
  Buffer b(Frames(1.4));
  Noise noise(171);
  const int n = static_cast<int>(b.size());
  AddNoiseBurst(b, 0, Frames(0.1), noise, 600, 0.7f, 0.02f, 1.5f);
  Svf f;
  Osc whistle;
  float whistleHz = 600;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / Rate;
    if (i % 32 == 0) {
      // Raising to a power gives equal pitch ratios in equal times: 400 Hz at the start, about
      // 1095 at 0.55 s, 3000 from 1.1 s on. The whistle climbs likewise from 600 to 1980 Hz by 1.2
      // s and holds its value between updates.
      f.Set(400.0f * std::pow(7.5f, std::min(1.0f, t / 1.1f)), 1.5f);
      whistleHz = 600.0f * std::pow(3.3f, std::min(1.0f, t / 1.2f));
    }
    // The fade out starts at 0.9 s and reaches zero at 1.4 s, the buffer's length.
    const float amp = std::min(1.0f, t / 0.05f) * std::min(1.0f, (1.4f - t) / 0.5f);
    b[i] += amp * (f.Band(noise()) + 0.08f * whistle.Sine(whistleHz));
  }
  return Finish(b, 0.8f);
}

}  // namespace

// A clip is given this length before its samples exist, so changing a recipe's duration means
// changing its case here too. A value outside the enum gives 0, matching the empty buffer from
// MakeSound.
int64_t SoundFrames(SoundCollection sound) {
  switch (sound) {
    case SoundCollection::BUTTON_CLICK: return Frames(0.045);
    case SoundCollection::buy_1: return Frames(0.2);
    case SoundCollection::BUY_UPGRADE: return Frames(0.7);
    case SoundCollection::marge_1: return Frames(0.32);
    case SoundCollection::AUTO_CRACH: return Frames(0.85);
    case SoundCollection::DEFEAT: return Frames(1.75);
    case SoundCollection::VICTORY: return Frames(1.95);
    case SoundCollection::PLACE_BARRIER: return Frames(0.3);
    case SoundCollection::SNIPER_SHOOT: return Frames(1.25);
    case SoundCollection::GUN_SHOOT: return Frames(0.28);
    case SoundCollection::POLICE_CAR: return Frames(0.75);
    case SoundCollection::AIR_DEFLATE: return Frames(1.1);
    case SoundCollection::BARRIER_IMPACT: return Frames(0.45);
    case SoundCollection::MINE_EXPLODE: return Frames(1.8);
    // Loops count only the repeating part, 28800 samples here, not the extra room their tails are
    // rendered into.
    case SoundCollection::BURST_SHOOT_LOOP: return 8 * kBurstPeriod;
    case SoundCollection::BURST_SHOOT_END: return Frames(0.75);
    case SoundCollection::HELICOPTER: return Rate;
    case SoundCollection::ROCKET_LAUNCH: return Frames(1.4);
  }
  return 0;
}

// These are the two recipes built to join end to start; another looping sound needs the same
// treatment, as Finish would leave a dip at the seam.
bool IsLoop(SoundCollection sound) { return sound == SoundCollection::BURST_SHOOT_LOOP || sound == SoundCollection::HELICOPTER; }

// With no default case, a compiler that checks enum switches can point out a sound added without a
// recipe.
Buffer MakeSound(SoundCollection sound) {
  switch (sound) {
    case SoundCollection::BUTTON_CLICK: return ButtonClick();
    case SoundCollection::buy_1: return Coin();
    case SoundCollection::BUY_UPGRADE: return BuyUpgrade();
    case SoundCollection::marge_1: return Merge();
    case SoundCollection::AUTO_CRACH: return Crash();
    case SoundCollection::DEFEAT: return Defeat();
    case SoundCollection::VICTORY: return Victory();
    case SoundCollection::PLACE_BARRIER: return PlaceBarrier();
    case SoundCollection::SNIPER_SHOOT: return SniperShoot();
    case SoundCollection::GUN_SHOOT: return GunShoot();
    case SoundCollection::POLICE_CAR: return PoliceCar();
    case SoundCollection::AIR_DEFLATE: return AirDeflate();
    case SoundCollection::BARRIER_IMPACT: return BarrierImpact();
    case SoundCollection::MINE_EXPLODE: return MineExplode();
    case SoundCollection::BURST_SHOOT_LOOP: return BurstLoop();
    case SoundCollection::BURST_SHOOT_END: return BurstEnd();
    case SoundCollection::HELICOPTER: return Helicopter();
    case SoundCollection::ROCKET_LAUNCH: return RocketLaunch();
  }
  return {};
}

}  // namespace pursuit::content
