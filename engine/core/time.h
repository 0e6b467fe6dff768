#pragma once
#include <cstdint>

namespace engine {

// The engine's clock. One set of values per process, like the time scale the game writes
// from several places: the last writer wins. It belongs to the current engine: a second
// engine starts from a fresh clock and gives the first one its own back when it dies.
struct Time {
  static inline float deltaTime = 0;          // scaled; the fixed step inside FixedUpdate
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;          // 0 freezes scaled time and fixed steps
  static inline float fixedDeltaTime = 0.02f;  // scaled seconds per fixed step
  static inline float fixedUnscaledDeltaTime = 0.02f;
  static inline float maximumDeltaTime = 1.0f / 3;  // a stalled frame counts at most this
  static inline double time = 0;               // scaled seconds, this frame's deltaTime included
  static inline double unscaledTime = 0;
  static inline double fixedTime = 0;
  static inline int64_t frameCount = 0;
  static inline bool inFixedTimeStep = false;
  static inline int targetFrameRate = -1;      // -1: the platform's default
  static inline int qualityLevel = 2;          // index into the quality levels, 0 is lowest
  static inline int qualityLevelCount = 3;

  struct Values {
    float deltaTime, unscaledDeltaTime, timeScale, fixedDeltaTime, fixedUnscaledDeltaTime, maximumDeltaTime;
    double time, unscaledTime, fixedTime;
    int64_t frameCount;
    bool inFixedTimeStep;
    int targetFrameRate, qualityLevel, qualityLevelCount;
  };
  static Values Save() {
    return {deltaTime, unscaledDeltaTime, timeScale, fixedDeltaTime, fixedUnscaledDeltaTime, maximumDeltaTime,
            time,      unscaledTime,      fixedTime, frameCount,     inFixedTimeStep,        targetFrameRate,
            qualityLevel, qualityLevelCount};
  }
  static void Restore(const Values& v) {
    deltaTime = v.deltaTime;
    unscaledDeltaTime = v.unscaledDeltaTime;
    timeScale = v.timeScale;
    fixedDeltaTime = v.fixedDeltaTime;
    fixedUnscaledDeltaTime = v.fixedUnscaledDeltaTime;
    maximumDeltaTime = v.maximumDeltaTime;
    time = v.time;
    unscaledTime = v.unscaledTime;
    fixedTime = v.fixedTime;
    frameCount = v.frameCount;
    inFixedTimeStep = v.inFixedTimeStep;
    targetFrameRate = v.targetFrameRate;
    qualityLevel = v.qualityLevel;
    qualityLevelCount = v.qualityLevelCount;
  }

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    fixedDeltaTime = fixedUnscaledDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3;
    time = unscaledTime = fixedTime = 0;
    frameCount = 0;
    inFixedTimeStep = false;
    targetFrameRate = -1;
    qualityLevel = 2;
  }
};

}  // namespace engine
