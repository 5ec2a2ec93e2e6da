#include "scene/block_compression.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velkor::scene {

namespace {

using Colour = std::array<float, 3>;

float dot(const Colour& a, const Colour& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Colour pixelAt(const std::array<std::uint8_t, 48>& pixels, int i) {
    return {static_cast<float>(pixels[3 * i]), static_cast<float>(pixels[3 * i + 1]),
            static_cast<float>(pixels[3 * i + 2])};
}

// The direction along which the block's colours spread most (power iteration on their
// covariance); zero for a block of one colour.
Colour principalAxis(const std::array<std::uint8_t, 48>& pixels, const Colour& mean) {
    std::array<float, 6> covariance{};  // rr rg rb gg gb bb
    for (int i = 0; i < 16; ++i) {
        const Colour c = pixelAt(pixels, i);
        const float r = c[0] - mean[0], g = c[1] - mean[1], b = c[2] - mean[2];
        covariance[0] += r * r;
        covariance[1] += r * g;
        covariance[2] += r * b;
        covariance[3] += g * g;
        covariance[4] += g * b;
        covariance[5] += b * b;
    }
    // Start from the covariance's row of the channel that varies most (a sum of rows can
    // cancel, as for a block of red and blue).
    const std::array<Colour, 3> rows = {Colour{covariance[0], covariance[1], covariance[2]},
                                        Colour{covariance[1], covariance[3], covariance[4]},
                                        Colour{covariance[2], covariance[4], covariance[5]}};
    Colour axis = rows[0];
    if (covariance[3] >= covariance[0] && covariance[3] >= covariance[5]) {
        axis = rows[1];
    } else if (covariance[5] >= covariance[0] && covariance[5] >= covariance[3]) {
        axis = rows[2];
    }
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float length = std::sqrt(dot(axis, axis));
        if (length < 1e-6f) {
            return {0, 0, 0};
        }
        const Colour unit = {axis[0] / length, axis[1] / length, axis[2] / length};
        axis = {covariance[0] * unit[0] + covariance[1] * unit[1] + covariance[2] * unit[2],
                covariance[1] * unit[0] + covariance[3] * unit[1] + covariance[4] * unit[2],
                covariance[2] * unit[0] + covariance[4] * unit[1] + covariance[5] * unit[2]};
    }
    const float length = std::sqrt(dot(axis, axis));
    if (length < 1e-6f) {
        return {0, 0, 0};
    }
    return {axis[0] / length, axis[1] / length, axis[2] / length};
}

int quantise(float value, int levels) {
    return std::clamp(static_cast<int>(value * static_cast<float>(levels) / 255.0f + 0.5f), 0, levels);
}

std::uint16_t packed565(const Colour& c) {
    return static_cast<std::uint16_t>((quantise(c[0], 31) << 11) | (quantise(c[1], 63) << 5) | quantise(c[2], 31));
}

// The colour a texture unit makes of a 5-6-5 end colour.
std::array<int, 3> expanded565(std::uint16_t packed) {
    const int r = (packed >> 11) & 31, g = (packed >> 5) & 63, b = packed & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// Each pixel's nearest of the four colours evenly along the line from the second end to the
// first, as its weight on the first end in thirds. The colours lie on one line, so the
// nearest is the nearest along it.
std::array<int, 16> nearestWeights(const std::array<std::uint8_t, 48>& pixels, std::uint16_t first,
                                   std::uint16_t second) {
    const std::array<int, 3> a = expanded565(first), b = expanded565(second);
    const int d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    const int length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    std::array<int, 16> weights{};
    if (length == 0) {
        weights.fill(3);
        return weights;
    }
    const float thirds = 3.0f / static_cast<float>(length);
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t* p = &pixels[3 * i];
        const int along = (p[0] - b[0]) * d[0] + (p[1] - b[1]) * d[1] + (p[2] - b[2]) * d[2];
        weights[i] = std::clamp(static_cast<int>(static_cast<float>(along) * thirds + 0.5f), 0, 3);
    }
    return weights;
}

std::array<std::uint8_t, 8> bc1Bytes(std::uint16_t first, std::uint16_t second, const std::array<int, 16>& weights) {
    // The first end must be the larger for four colours; swapping the ends swaps the weights.
    const bool swapped = first < second;
    if (swapped) {
        std::swap(first, second);
    }
    std::uint32_t indices = 0;
    if (first != second) {
        for (int i = 0; i < 16; ++i) {
            const int weight = swapped ? 3 - weights[i] : weights[i];
            static constexpr std::array<std::uint32_t, 4> indexOfWeight = {1, 3, 2, 0};
            indices |= indexOfWeight[weight] << (2 * i);
        }
    }
    return {static_cast<std::uint8_t>(first & 0xff),  static_cast<std::uint8_t>(first >> 8),
            static_cast<std::uint8_t>(second & 0xff), static_cast<std::uint8_t>(second >> 8),
            static_cast<std::uint8_t>(indices),       static_cast<std::uint8_t>(indices >> 8),
            static_cast<std::uint8_t>(indices >> 16), static_cast<std::uint8_t>(indices >> 24)};
}

}  // namespace

std::array<std::uint8_t, 8> compressBc1Block(const std::array<std::uint8_t, 48>& pixels) {
    Colour mean{};
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < 3; ++k) {
            mean[k] += static_cast<float>(pixels[3 * i + k]);
        }
    }
    for (float& channel : mean) {
        channel /= 16.0f;
    }
    // The ends are the extremes of the pixels along the axis of most spread.
    const Colour axis = principalAxis(pixels, mean);
    float low = 0, high = 0;
    for (int i = 0; i < 16; ++i) {
        const Colour c = pixelAt(pixels, i);
        const float t = dot({c[0] - mean[0], c[1] - mean[1], c[2] - mean[2]}, axis);
        low = std::min(low, t);
        high = std::max(high, t);
    }
    Colour first{}, second{};
    for (int k = 0; k < 3; ++k) {
        first[k] = std::clamp(mean[k] + axis[k] * high, 0.0f, 255.0f);
        second[k] = std::clamp(mean[k] + axis[k] * low, 0.0f, 255.0f);
    }
    const std::uint16_t a = packed565(first), b = packed565(second);
    return bc1Bytes(a, b, nearestWeights(pixels, a, b));
}

std::array<std::uint8_t, 8> compressBc4Block(const std::array<std::uint8_t, 16>& values) {
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const int low = *lowest, high = *highest;
    std::uint64_t indices = 0;
    if (high > low) {
        const float steps = 7.0f / static_cast<float>(high - low);
        for (int i = 0; i < 16; ++i) {
            // Step 0 is the lowest value, 7 the highest; the block names them 1 and 0, and step
            // k between them 8 - k.
            const int step = static_cast<int>(static_cast<float>(values[i] - low) * steps + 0.5f);
            const std::uint64_t index = step == 7 ? 0 : step == 0 ? 1 : static_cast<std::uint64_t>(8 - step);
            indices |= index << (3 * i);
        }
    }
    std::array<std::uint8_t, 8> block{static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(low)};
    for (int byte = 0; byte < 6; ++byte) {
        block[2 + byte] = static_cast<std::uint8_t>(indices >> (8 * byte));
    }
    return block;
}

std::size_t compressedSize(unsigned width, unsigned height) {
    return static_cast<std::size_t>((width + 3) / 4) * ((height + 3) / 4) * 8;
}

namespace {

// The 4 x 4 block whose top left pixel is at (`left`, `top`), rows repeated past the bottom
// and columns past the right edge.
template <unsigned Channels>
std::array<std::uint8_t, 16 * Channels> gatherBlock(const PixelPlane& plane, unsigned left, unsigned top) {
    std::array<std::uint8_t, 16 * Channels> block{};
    const bool inside = left + 4 <= plane.width;
    for (unsigned y = 0; y < 4; ++y) {
        const std::size_t row = std::min(top + y, plane.height - 1);
        const std::uint8_t* source = &plane.bytes[(row * plane.width + left) * Channels];
        std::uint8_t* target = &block[y * 4 * Channels];
        if (inside) {
            std::memcpy(target, source, 4 * Channels);
            continue;
        }
        for (unsigned x = 0; x < 4; ++x) {
            const unsigned column = std::min(x, plane.width - 1 - left);
            std::memcpy(target + x * Channels, source + column * Channels, Channels);
        }
    }
    return block;
}

template <unsigned Channels, typename Compress>
std::vector<std::uint8_t> compressEachBlock(const PixelPlane& plane, Compress compress) {
    std::vector<std::uint8_t> blocks(compressedSize(plane.width, plane.height));
    std::uint8_t* out = blocks.data();
    for (unsigned top = 0; top < plane.height; top += 4) {
        for (unsigned left = 0; left < plane.width; left += 4, out += 8) {
            const std::array<std::uint8_t, 8> block = compress(gatherBlock<Channels>(plane, left, top));
            std::memcpy(out, block.data(), block.size());
        }
    }
    return blocks;
}

}  // namespace

std::vector<std::uint8_t> compressBlocks(const PixelPlane& plane) {
    if (plane.channels == 3) {
        return compressEachBlock<3>(plane, compressBc1Block);
    }
    return compressEachBlock<1>(plane, compressBc4Block);
}

}  // namespace velkor::scene
