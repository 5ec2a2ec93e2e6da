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
// whatever the row padding. No value when the file cannot be read.
std::optional<HeightSamples> loadHeightSamples(const std::string& path);

}  // namespace velkor::scene
