#pragma once
#include <cstdint>

namespace engine {

// The mixer sums each bus on its own, scales it by the bus's gain, and only then adds the
// buses, so the music can sit under the effects whatever plays.
enum class AudioBus : uint8_t { Effects = 0, Music = 1 };
inline constexpr int AudioBusCount = 2;

}  // namespace engine
