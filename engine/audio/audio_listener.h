#pragma once
#include <atomic>

namespace engine {

// The ear of the scene. Its volume scales everything the mixer renders; the window's audio
// thread reads it, so it is atomic (it reads and writes like a float).
struct AudioListener {
  static inline std::atomic<float> volume{1.0f};  // 0..1; values outside are clamped
};

}  // namespace engine
