#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seedable generator of the game; never use rand().
class Random {
 public:
  // Seeds the game's stream and, from the same seed, the side ones.
  static void Seed(uint64_t seed) {
    Gen().seed(seed);
    Cosmetic().seed(seed ^ 0x9E3779B97F4A7C15ull);
    Scenery().seed(seed ^ 0xD1B54A32D192ED03ull);
  }
  static float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Gen()); }
  // [min, max) for both; ints exclude max, as game code expects.
  static float Range(float min, float max) {
    if (!(min < max)) return min;
    return std::uniform_real_distribution<float>(min, max)(Gen());
  }
  static int Range(int min, int maxExclusive) {
    if (maxExclusive - 1 <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Gen());
  }
  static std::mt19937_64& Gen() {
    static std::mt19937_64 gen(1);
    return gen;
  }

  // For choices nobody plays against (which music track): a stream of its own, so that
  // switching music or an effect on or off never shifts what the game draws.
  static int CosmeticRange(int min, int maxExclusive) {
    if (maxExclusive - 1 <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Cosmetic());
  }
  static std::mt19937_64& Cosmetic() {
    static std::mt19937_64 gen(1 ^ 0x9E3779B97F4A7C15ull);
    return gen;
  }

  // For the world's background life (passers-by): a stream of its own, so that it never
  // shifts the chase's draws, and apart from the cosmetic one, since it stands in the
  // physical world and a setting must not move it.
  static std::mt19937_64& Scenery() {
    static std::mt19937_64 gen(1 ^ 0xD1B54A32D192ED03ull);
    return gen;
  }
};

}  // namespace engine
