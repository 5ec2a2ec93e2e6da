/*
 * Hands out the pinned seed once there is one, otherwise the clock's seconds cut to 32 bits.
 */
#include "core/world_seed.h"

#include <ctime>
#include <optional>

namespace velkor {

namespace {
std::optional<std::uint32_t> pinnedSeed;
}

std::uint32_t worldSeed() {
    return pinnedSeed ? *pinnedSeed : static_cast<std::uint32_t>(std::time(nullptr));
}

void pinWorldSeed(std::uint32_t seed) {
    pinnedSeed = seed;
}

}  // namespace velkor
