#pragma once
#include <random>

#include "engine/core/random.h"

namespace pursuit::street {

// Street life draws from a stream of its own: walkers never shift what the chase draws, and
// music, which draws only while it is on, never shifts where the walkers stand.
inline float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine::Random::Scenery()); }
inline float Range(float min, float max) { return min + (max - min) * Value(); }
inline int WalkType() { return std::uniform_int_distribution<int>(1, 2)(engine::Random::Scenery()); }

}  // namespace pursuit::street
