#pragma once
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

// A burst or stream of camera-facing billboards. The game starts and stops it; the window
// draws it from its kind, colour and the time since it started. Play and Stop reach the
// effects of the children too, as one effect made of parts.
class ParticleEffect : public Component {
 public:
  ParticleEffect() { ListIn<ParticleEffect>(); }

  std::string kind = "puff";  // "puff", "sparks", "explosion", "money", "shot", ...
  Color color = Color::White();
  float duration = 0.6f;  // scaled seconds one burst lasts
  float size = 1;         // metres across at the start
  bool loop = false;
  bool playOnAwake = true;

  void Play();
  void Stop();
  // True from Play until Stop or, unless it loops, until the burst has run its duration.
  bool isPlaying() const;
  // Scaled seconds since the last Play.
  float age() const;
  // 0 at Play, 1 at the end of the burst (wrapping while it loops).
  float progress() const;

  void Awake() override;

 private:
  void PlaySelf();
  bool playing_ = false;
  double startedAt_ = 0;
};

}  // namespace engine
