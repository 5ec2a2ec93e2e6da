#pragma once
// The one seed of the world's random choices (the items' kinds and places, the arena's picks):
// the calendar time at start-up, unless pinned so that runs can be compared.

#include <cstdint>

namespace velkor {

std::uint32_t worldSeed();

// Every later worldSeed() returns `seed` (benchmarks and tests build the same world each run).
void pinWorldSeed(std::uint32_t seed);

}  // namespace velkor
