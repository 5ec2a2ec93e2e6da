#pragma once
// Without a GPU the game draws through Mesa's software rasteriser (llvmpipe), which filters
// textures exactly by default: every trilinear lookup blends two mip levels, and the level of
// detail comes from the exact footprint of the pixel. Asked through GALLIVM_PERF, it blends
// only near a change of level, as graphics hardware does, and estimates the footprint more
// cheaply. A few pixels change by a step or two; a frame takes a few milliseconds less. A GPU
// driver never reads the variable.

#include <optional>
#include <string>

namespace velkor {

// The GALLIVM_PERF value the game asks for while `current` (which may be null) holds none;
// nothing when it holds the player's own choice.
std::optional<std::string> softwareFilteringRequest(const char* current);

// Adds the request to the environment, to be read when the GL driver loads.
void requestCheapSoftwareFiltering();

}  // namespace velkor
