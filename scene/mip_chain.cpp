/*
 * Builds each mip level from the one before it, averaging blocks of two by two pixels channel by
 * channel. The encoding picks the averaging functor once per plane, and the same loop then runs
 * with it inlined. sRGB bytes go through two lookup tables, to linear light and back, which are
 * filled on first use and then shared by all later calls.
 */
#include "scene/mip_chain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velkor::scene {

namespace {

const std::array<float, 256>& srgbToLinear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.0f;
            values[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return values;
    }();
    return table;
}

std::uint8_t linearToSrgb(float linear) {
    const float c = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::clamp(std::lround(c * 255.0f), 0L, 255L));
}

// Linear light in 1/4096 steps to sRGB bytes, so a level is not made with a pow per pixel.
const std::array<std::uint8_t, 4097>& linearStepsToSrgb() {
    static const std::array<std::uint8_t, 4097> table = [] {
        std::array<std::uint8_t, 4097> values{};
        for (int i = 0; i <= 4096; ++i) {
            values[i] = linearToSrgb(static_cast<float>(i) / 4096.0f);
        }
        return values;
    }();
    return table;
}

// Two halves rounded up, as GL's own mip-maps are made here (a linear filter at the corner of
// four texels), so the levels come out as GL's did.
struct LinearAverage {
    std::uint8_t operator()(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) const {
        // Rounding up twice can exceed the true mean: 0, 1, 0, 0 gives halves 1 and 0, then 1.
        // Four times 255 still gives 255, so the cast loses nothing.
        return static_cast<std::uint8_t>((((a + b + 1) >> 1) + ((c + d + 1) >> 1) + 1) >> 1);
    }
};

struct SrgbAverage {
    const std::array<float, 256>& linear = srgbToLinear();
    const std::array<std::uint8_t, 4097>& encoded = linearStepsToSrgb();
    std::uint8_t operator()(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) const {
        const float mean = (linear[a] + linear[b] + linear[c] + linear[d]) * 0.25f;
        // The mean stays within 0 to 1, so the rounded step is at most 4096, the table's last
        // entry. Two bytes of 0 and two of 255 average to 0.5, step 2048, which encodes as 188
        // rather than 128.
        return encoded[static_cast<std::size_t>(mean * 4096.0f + 0.5f)];
    }
};

// Both sides must be at least 1 and the bytes must fill width x height x channels, as nothing is
// checked here.
template <typename Average>
PixelPlane halvedWith(const PixelPlane& plane, Average average) {
    PixelPlane half{std::max(1u, plane.width / 2), std::max(1u, plane.height / 2), plane.channels, {}};
    half.bytes.resize(static_cast<std::size_t>(half.width) * half.height * plane.channels);
    const std::size_t channels = plane.channels;
    // A side of 1 is averaged with itself.
    const std::size_t right = plane.width > 1 ? channels : 0;
    const std::size_t below = plane.height > 1 ? plane.width * channels : 0;
    std::uint8_t* out = half.bytes.data();
    for (unsigned y = 0; y < half.height; ++y) {
        // Found anew for each row: at width 5 the inner loop advances only four pixels, so
        // carrying the pointer on would shift the next rows.
        const std::uint8_t* top = &plane.bytes[std::size_t{2} * y * plane.width * channels];
        for (unsigned x = 0; x < half.width; ++x, top += 2 * channels) {
            for (std::size_t k = 0; k < channels; ++k) {
                *out++ = average(top[k], top[k + right], top[k + below], top[k + below + right]);
            }
        }
    }
    return half;
}

}  // namespace

PixelPlane halved(const PixelPlane& plane, ByteEncoding encoding) {
    if (encoding == ByteEncoding::Srgb) {
        return halvedWith(plane, SrgbAverage{});
    }
    return halvedWith(plane, LinearAverage{});
}

std::vector<PixelPlane> mipChain(PixelPlane plane, ByteEncoding encoding) {
    std::vector<PixelPlane> levels;
    levels.push_back(std::move(plane));
    while (levels.back().width > 1 || levels.back().height > 1) {
        // The new level is complete before the vector grows, so the reference to the last one is
        // no longer needed if storage moves. A 5 x 3 plane gives 2 x 1, then 1 x 1.
        levels.push_back(halved(levels.back(), encoding));
    }
    return levels;
}

}  // namespace velkor::scene
