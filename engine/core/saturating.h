#pragma once
// Integer arithmetic that stops at the type's limits instead of wrapping: counters the player
// grows (money, stages, levels) must not turn negative however far they go.
#include <cmath>
#include <limits>

namespace engine {

inline int AddSat(int a, int b) {
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int SubSat(int a, int b) {
  int difference;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline int MulSat(int a, int b) {
  int product;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) == (b < 0) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// The float truncated towards zero, as static_cast<int> does, but held within int's range
// (a cast of a float outside it is undefined); NaN gives 0.
inline int IntSat(float v) {
  if (std::isnan(v)) return 0;
  // 2^31 is exactly a float; every float below it truncates into range.
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace engine
