#pragma once
#include <random>

#include "engine/core/random.h"

namespace pursuit::street {

// Street life draws from the cosmetic stream: walkers never shift what the chase draws.
inline float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine::Random::Cosmetic()); }
inline float Range(float min, float max) { return min + (max - min) * Value(); }
inline int WalkType() { return engine::Random::CosmeticRange(1, 3); }

}  // namespace pursuit::street
