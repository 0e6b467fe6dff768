#pragma once
// The mixer's last stage: a stereo-linked peak limiter with a soft knee. Quiet mixes pass
// unchanged; above the knee the gain eases down so that the output approaches, and never
// reaches, the ceiling. It reacts to a peak at once and lets go over a fraction of a
// second, so a loud moment is turned down as a whole instead of being clipped.
namespace engine {

class Limiter {
 public:
  static constexpr float Knee = 0.6f;     // below this nothing changes
  static constexpr float Ceiling = 0.95f;  // never reached

  // Interleaved stereo, in place.
  void Process(float* stereo, int frames);
  void Reset() { envelope_ = 0; }
  // The output level an input level of x (>= 0) is limited to.
  static float Curve(float x);

 private:
  float envelope_ = 0;
};

}  // namespace engine
