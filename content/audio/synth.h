#pragma once
// A small kit for making sounds in code: oscillators, noise, filters, envelopes. Everything
// runs at 48 kHz mono on floats and is deterministic (noise comes from fixed seeds).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace pursuit::content::synth {

inline constexpr int Rate = 48000;
using engine::Pi;
using Buffer = std::vector<float>;

inline int Frames(double seconds) { return static_cast<int>(std::lround(seconds * Rate)); }
inline float NoteHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }
// The per-sample factor of an exponential decay that falls to 1/e in tau seconds.
inline float DecayFactor(float tau) { return std::exp(-1.0f / (tau * Rate)); }

// xorshift32: white noise in [-1, 1).
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  float operator()() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
  float Uniform() { return 0.5f * ((*this)() + 1.0f); }  // [0, 1)
  int Below(int n) { return std::min(n - 1, static_cast<int>(Uniform() * static_cast<float>(n))); }

 private:
  uint32_t s_;
};

// The fraction of x in [0, 1), for |x| < 2^31; cheaper than std::floor on plain x86-64.
inline float Wrap(float x) {
  const float f = x - static_cast<float>(static_cast<int>(x));
  return f < 0 ? f + 1.0f : f;
}

// One cycle of a sine, with the first value repeated at the end for interpolation.
inline constexpr int SineTableSize = 2048;
extern const std::array<float, SineTableSize + 1> SineTable;

// sin(2 pi phase) from the table; phase in cycles, any sign.
inline float Sin(float phase) {
  const float x = Wrap(phase) * SineTableSize;
  const int i = std::min(static_cast<int>(x), SineTableSize - 1);
  const float f = x - static_cast<float>(i);
  return SineTable[i] + (SineTable[i + 1] - SineTable[i]) * f;
}

// Table lookup by a 32-bit phase (a whole cycle is 2^32): the top bits index the table,
// the rest interpolate.
inline float TableAt(const float* table, uint32_t phase) {
  static_assert(SineTableSize == 1 << 11);
  const uint32_t i = phase >> 21;
  const float f = static_cast<float>(phase & 0x1FFFFFu) * (1.0f / 2097152.0f);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// An oscillator of fixed pitch on a 32-bit phase that wraps by itself: exact over any
// length, and without the branches and float error of an accumulating phase.
class Dds {
 public:
  explicit Dds(float hz, float phase = 0)
      : phase_(static_cast<uint32_t>(static_cast<double>(phase) * 4294967296.0)),
        step_(static_cast<uint32_t>(static_cast<double>(hz) / Rate * 4294967296.0)) {}
  uint32_t Next() {
    const uint32_t p = phase_;
    phase_ += step_;
    return p;
  }
  // The phase the n-th Next of a fresh oscillator gives, without running it.
  uint32_t PhaseAfter(uint32_t n) const { return phase_ + n * step_; }
  float Sine() { return TableAt(SineTable.data(), Next()); }
  float Triangle() {
    const float p = static_cast<float>(Next()) * (1.0f / 4294967296.0f);
    return 4.0f * std::abs(p - 0.5f) - 1.0f;
  }

 private:
  uint32_t phase_, step_;
};

// One cycle of a band-limited waveform, built from its harmonics' amplitudes; reading it
// costs a lookup where an oscillator and filters would cost many operations.
class Wavetable {
 public:
  static constexpr int Size = SineTableSize;
  template <class Amplitude>  // float(int harmonic), harmonic from 1
  Wavetable(int harmonics, Amplitude amplitude) {
    table_.fill(0);
    for (int k = 1; k <= harmonics; ++k) {
      const float a = amplitude(k);
      for (int i = 0; i < Size; ++i) table_[i] += a * SineTable[(static_cast<int64_t>(k) * i) % Size];
    }
    table_[Size] = table_[0];
  }
  float At(uint32_t phase) const { return TableAt(table_.data(), phase); }

 private:
  std::array<float, Size + 1> table_;
};

// A value gliding exponentially from a toward b, 1/e of the way left every tau seconds.
class Glider {
 public:
  Glider(float a, float b, float tau) : target_(b), gap_(a - b), factor_(DecayFactor(tau)) {}
  float Next() {
    const float v = target_ + gap_;
    gap_ *= factor_;
    return v;
  }

 private:
  float target_, gap_, factor_;
};

// Phase-accumulating oscillator; each call advances by one sample at hz.
class Osc {
 public:
  explicit Osc(float phase = 0) : phase_(phase) {}
  float Sine(float hz) { return Sin(Step(hz)); }
  float Triangle(float hz) {
    const float p = Step(hz);
    return 4.0f * std::abs(p - 0.5f) - 1.0f;
  }
  // Band-limited by polyBLEP, so bright notes do not alias into grit.
  float Saw(float hz) {
    const float dt = hz / Rate;
    const float p = Step(hz);
    return 2.0f * p - 1.0f - Blep(p, dt);
  }
  float Square(float hz, float duty = 0.5f) {
    const float dt = hz / Rate;
    const float p = Step(hz);
    float q = p + (1.0f - duty);
    if (q >= 1.0f) q -= 1.0f;
    // Less the wave's mean, 2 duty - 1: a narrow pulse would otherwise carry an offset.
    return (p < duty ? 1.0f : -1.0f) + Blep(p, dt) - Blep(q, dt) + (1.0f - 2.0f * duty);
  }
  float phase() const { return phase_; }

 private:
  float Step(float hz) {  // hz in [0, Rate)
    const float p = phase_;
    phase_ += hz * (1.0f / Rate);
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return p;
  }
  static float Blep(float t, float dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
      t = (t - 1.0f) / dt;
      return t * t + t + t + 1.0f;
    }
    return 0;
  }
  float phase_;
};

struct OnePole {
  float a = 1, z = 0;
  void SetCutoff(float hz) { a = 1.0f - std::exp(-2.0f * Pi * std::min(hz, 0.45f * Rate) / Rate); }
  float Low(float x) { return z += a * (x - z); }
  float High(float x) { return x - Low(x); }
};

// State-variable filter (trapezoidal): low, band and high pass at once; cheap to sweep.
class Svf {
 public:
  void Set(float hz, float q) {
    const float g = std::tan(Pi * std::clamp(hz, 10.0f, 0.45f * Rate) / Rate);
    k_ = 1.0f / q;
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  void Process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    low = v2;
    band = v1;
    high = x - k_ * v1 - v2;
  }
  float Low(float x) { return Process(x), low; }
  float Band(float x) { return Process(x), band; }
  float High(float x) { return Process(x), high; }
  float low = 0, band = 0, high = 0;

 private:
  float k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Linear attack, then exponential decay toward 0; a short linear release ends exactly at
// zero at length, so no sound stops on a click.
class Envelope {
 public:
  Envelope(int length, float attack, float decayTau, float release = 0.003f)
      : length_(length), attack_(std::max(1, Frames(attack))), release_(std::max(1, Frames(release))),
        decay_(DecayFactor(decayTau)) {}
  float Next() {
    float e;
    if (i_ < attack_) e = static_cast<float>(i_) / static_cast<float>(attack_);
    else e = (level_ *= decay_);
    const int left = length_ - i_;
    if (left < release_) e *= static_cast<float>(std::max(left, 0)) / static_cast<float>(release_);
    ++i_;
    return e;
  }

 private:
  int length_, attack_, release_;
  float decay_;
  float level_ = 1;
  int i_ = 0;
};

float Peak(const Buffer& b);
// Scales to the given peak (nothing for silence).
void Normalize(Buffer& b, float peak);
// Linear fades over the first and last seconds.
void Fade(Buffer& b, float in, float out);
// Adds src * gain into dst from at; with wrap the writes go round a loop of dst's size.
void Stamp(Buffer& dst, const Buffer& src, int64_t at, float gain, bool wrap);
// For loops: the part of a render past length (the tails of the last events) is added back
// onto the start, so the loop's end flows into its beginning; then cut to length.
void WrapTail(Buffer& b, int length);
// Takes the mean out of a loop, which stays seamless: it repeats, so a constant offset
// is all there is to remove.
void RemoveOffset(Buffer& b);

}  // namespace pursuit::content::synth
