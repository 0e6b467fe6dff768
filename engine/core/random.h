#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seedable generator of the game; never use rand().
class Random {
 public:
  static void Seed(uint64_t seed) { Gen().seed(seed); }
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
};

}  // namespace engine
