/*
 * The roadblock kinds that decide how Blocks and BlockPart react.
 */
#pragma once
namespace pursuit {
enum class BlockType { Barriers = 0, Spikes = 1, Mines = 2 };
}  // namespace pursuit
