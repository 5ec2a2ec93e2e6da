#pragma once
// Small image files written for tests (through FreeImage, bottom row first).

#include <cstdint>
#include <functional>
#include <string>

namespace velkor::test {

// One pixel's bytes in FreeImage order (blue, green, red, alpha for colour images).
using PixelBytes = std::function<void(int row, int column, std::uint8_t* pixel)>;

// Writes a `width` x `height` image of `bitsPerPixel` (8 grey, 24 or 32) as PNG or JPEG
// (by the extension). Returns false when the file could not be written.
bool writeImage(const std::string& path, int width, int height, int bitsPerPixel, const PixelBytes& pixel);

}  // namespace velkor::test
