#pragma once
#include <cstdint>

#include "content/audio/synth.h"
#include "game/audio/sound_collection.h"

namespace pursuit::content {

// The effect for one value, made afresh (the same samples on every call). The two loops,
// BURST_SHOOT_LOOP and HELICOPTER, repeat without a seam.
synth::Buffer MakeSound(SoundCollection sound);
// Its length in frames, known without making it.
int64_t SoundFrames(SoundCollection sound);
bool IsLoop(SoundCollection sound);

}  // namespace pursuit::content
