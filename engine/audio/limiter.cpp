#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {
// The envelope falls to 1/e in 150 ms once the peaks are gone.
const float kRelease = std::exp(-1.0f / (0.15f * AudioClip::SampleRate));
}  // namespace

float Limiter::Curve(float x) {
  if (x <= Knee) return x;
  constexpr float room = Ceiling - Knee;
  const float over = (x - Knee) / room;  // the slope is 1 at the knee, so it bends without a kink
  return std::min(Knee + room * over / (1.0f + over), std::nextafter(Ceiling, 0.0f));
}

void Limiter::Process(float* stereo, int frames) {
  float env = envelope_;
  for (int i = 0; i < frames; ++i) {
    float& l = stereo[2 * i];
    float& r = stereo[2 * i + 1];
    if (!std::isfinite(l) || !std::isfinite(r)) l = r = 0;  // a broken clip stays out of the envelope
    const float level = std::max(std::abs(l), std::abs(r));
    env = std::max(level, env * kRelease);
    if (env > Knee) {
      // Every sample is at most the envelope, so scaling by Curve(env) / env keeps it
      // under the ceiling.
      const float g = Curve(env) / env;
      l *= g;
      r *= g;
    }
  }
  envelope_ = env;
}

}  // namespace engine
