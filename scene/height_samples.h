#pragma once
// The heights of a terrain as 8-bit grey values on a grid.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velkor::scene {

struct HeightSamples {
    int width = 0;
    int height = 0;
    // Row by row, `width` values a row; row 0 is the image's bottom row.
    std::vector<std::uint8_t> values;

    std::uint8_t at(int row, int column) const {
        return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)];
    }
};

// Heights from a function of row and column (generated ground, tests).
HeightSamples makeHeightSamples(int width, int height, const std::function<std::uint8_t(int row, int column)>& value);

// Reads any image the image library can read and turns it into 8-bit grey, one value per pixel
// whatever the row padding. No value when the file cannot be read; then why in `problem`.
std::optional<HeightSamples> loadHeightSamples(const std::string& path, std::string* problem = nullptr);

// The fewest samples a side of a height image may have. The grid reaches from -size / 2 to
// size x (1/2 - 1/samples) (Heightmap), so with fewer the ground ends short of the spawn points
// 145 m out in the 430 m arena and the tanks fall.
constexpr int minHeightSamplesPerSide = 8;

// The most samples a side of the terrain may have: the ground's mesh, its blocks and its
// collision mesh grow with their product (some 300 MB more than the game's 256 x 256 at this
// limit; a 4096 x 4096 image took 3.9 GB and crashed the physics).
constexpr int maxHeightSamplesPerSide = 1025;

// Why a height image of this size cannot become a terrain (a side outside the limits), as the
// message that ends start-up; nothing when it can.
std::optional<std::string> heightImageSizeProblem(long long width, long long height, const std::string& path);

}  // namespace velkor::scene
