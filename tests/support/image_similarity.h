#pragma once
// Structural similarity (SSIM) of two pictures, as Wang, Bovik, Sheikh and Simoncelli define
// it and compute it in their reference code: on luminance, after averaging the picture down so
// its shorter side is about 256 pixels, with an 11 x 11 Gaussian window (sigma 1.5) and the
// constants K1 = 0.01, K2 = 0.03 for 8-bit values. 1 means identical; the benchmark's reference
// views use it to judge whether a faster path still draws the same picture.

#include "tests/support/rgb_image.h"

#include <cstdint>
#include <vector>

namespace velkor {

// An 8-bit one-channel picture, rows from the top.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Luminance (Rec. 601 weights) of a colour picture.
GrayImage luminance(const RgbImage& picture);

// The reference code's down-sampling factor for a picture: max(1, round(min(w, h) / 256)).
int similarityScale(int width, int height);

// Each output pixel is the rounded mean of a `factor` x `factor` block; a partial block at the
// right or bottom edge is dropped.
GrayImage averageDown(const GrayImage& image, int factor);

// Mean SSIM over every window that fits wholly inside both pictures (equal sizes required;
// pictures of different sizes or smaller than the window give 0).
double structuralSimilarity(const GrayImage& a, const GrayImage& b);

}  // namespace velkor
