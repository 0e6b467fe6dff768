/*
 * Times an effect from a stored start time instead of counting frames, so age and progress are
 * worked out when asked. Play and Stop also walk all descendants, passing through objects without
 * an effect.
 */
#include "engine/view/particle_effect.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
template <class F>
void ForEachBelow(SceneObject& o, F&& f) {
  for (const auto& child : o.children()) {
    if (auto* effect = child->GetComponent<ParticleEffect>()) f(*effect);
    ForEachBelow(*child, f);
  }
}
}  // namespace

void ParticleEffect::Awake() {
  if (playOnAwake) PlaySelf();
}

void ParticleEffect::PlaySelf() {
  playing_ = true;
  startedAt_ = Time::time;
}

void ParticleEffect::Play() {
  PlaySelf();
  ForEachBelow(object(), [](ParticleEffect& e) { e.PlaySelf(); });
}

void ParticleEffect::Stop() {
  playing_ = false;
  ForEachBelow(object(), [](ParticleEffect& e) { e.playing_ = false; });
}

float ParticleEffect::age() const { return static_cast<float>(Time::time - startedAt_); }

bool ParticleEffect::isPlaying() const { return playing_ && (loop || age() < duration); }

// Without a duration the burst counts as finished, which also avoids dividing by zero. Looping
// with duration 0.6 at age 1.5, p is 2.5 and the result 0.5.
float ParticleEffect::progress() const {
  if (duration <= 0) return 1;
  float p = age() / duration;
  return loop ? p - std::floor(p) : (p > 1 ? 1 : p);
}

}  // namespace engine
