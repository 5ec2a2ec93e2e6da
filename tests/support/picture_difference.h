#pragma once
// Pixel-for-pixel comparison of two colour pictures: how many pixels differ, by how many levels
// at most, and where. The reference views check with it that a change keeps the picture exactly.

#include "tests/support/rgb_image.h"

#include <cstdint>

namespace velkor {

struct PictureDifference {
    // Pixels where any channel differs.
    int changedPixels = 0;
    // The largest difference of one channel of one pixel, in levels (0-255).
    int largestChange = 0;
    // The smallest box holding every changed pixel, inclusive, rows from the top (meaningless
    // when no pixel changed).
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};

// The difference of two pictures of the same size (pictures of different sizes are not
// compared: every pixel counts as changed by 255, the box is the larger picture).
PictureDifference comparePictures(const RgbImage& expected, const RgbImage& actual);

// A picture that shows where `actual` differs from `expected`: unchanged pixels as a dim grey
// of `actual`, changed ones red, brighter the larger the change (a change of one level is
// still plainly red). Pictures of different sizes give `actual` unchanged.
RgbImage differencePicture(const RgbImage& expected, const RgbImage& actual);

// A 64-bit fingerprint (FNV-1a) of the picture's size and pixels: equal pictures have equal
// fingerprints, and a change of any pixel changes it.
std::uint64_t pictureFingerprint(const RgbImage& picture);

}  // namespace velkor
