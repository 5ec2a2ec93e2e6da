/*
 * Compares two RGB pictures by the largest change in a channel of each pixel. comparePictures sums
 * this up as a count, a maximum and a bounding box, while differencePicture paints it; both settle
 * unequal sizes first, because the pixel loops use one picture's bounds to index both.
 * pictureFingerprint works on a single picture, so a picture can be checked against a stored
 * number.
 */
#include "tests/support/picture_difference.h"

#include <algorithm>
#include <cstdlib>

namespace velkor {

namespace {

bool sameSize(const RgbImage& a, const RgbImage& b) { return a.width == b.width && a.height == b.height; }

// The largest difference of one channel between two pixels.
int channelChange(const std::uint8_t* a, const std::uint8_t* b) {
    // The cast to int lets the subtraction go negative: 10 against 12 gives 2, not a wrapped
    // value.
    int largest = 0;
    for (int channel = 0; channel < 3; ++channel) {
        largest = std::max(largest, std::abs(static_cast<int>(a[channel]) - static_cast<int>(b[channel])));
    }
    return largest;
}

}  // namespace

PictureDifference comparePictures(const RgbImage& expected, const RgbImage& actual) {
    PictureDifference difference;
    if (!sameSize(expected, actual)) {
        const int width = std::max(expected.width, actual.width);
        const int height = std::max(expected.height, actual.height);
        // Width and height are maximised separately: 4 x 2 against 3 x 5 reports 20 pixels and a
        // box from (0, 0) to (3, 4).
        return {width * height, 255, 0, 0, width - 1, height - 1};
    }
    // Left and top start one past the last column and row, and right and bottom at -1, so the
    // first changed pixel sets all four edges.
    difference.left = expected.width;
    difference.top = expected.height;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const int change = channelChange(expected.at(x, y), actual.at(x, y));
            if (change == 0) {
                continue;
            }
            ++difference.changedPixels;
            difference.largestChange = std::max(difference.largestChange, change);
            difference.left = std::min(difference.left, x);
            difference.top = std::min(difference.top, y);
            difference.right = std::max(difference.right, x);
            difference.bottom = std::max(difference.bottom, y);
        }
    }
    // Without this, equal pictures would return the starting values of left and top instead of the
    // defaults.
    if (difference.changedPixels == 0) {
        return PictureDifference{};
    }
    return difference;
}

RgbImage differencePicture(const RgbImage& expected, const RgbImage& actual) {
    if (!sameSize(expected, actual)) {
        return actual;
    }
    RgbImage shown{actual.width, actual.height, std::vector<std::uint8_t>(actual.pixels.size())};
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const std::uint8_t* pixel = actual.at(x, y);
            std::uint8_t* target = shown.pixels.data() + (static_cast<std::size_t>(y) * actual.width + x) * 3;
            const int change = channelChange(expected.at(x, y), pixel);
            if (change == 0) {
                // Dividing the sum by 12 gives a quarter of the mean level, so even white (765 /
                // 12 = 63) stays darker than the weakest red, 128.
                const int grey = (pixel[0] + pixel[1] + pixel[2]) / 12;
                std::fill_n(target, 3, static_cast<std::uint8_t>(grey));
            } else {
                // From 128 for one level to full red for 32 levels or more.
                target[0] = static_cast<std::uint8_t>(std::min(255, 124 + 4 * change));
                target[1] = 0;
                target[2] = 0;
            }
        }
    }
    return shown;
}

std::uint64_t pictureFingerprint(const RgbImage& picture) {
    constexpr std::uint64_t offsetBasis = 14695981039346656037ULL;
    constexpr std::uint64_t prime = 1099511628211ULL;
    std::uint64_t hash = offsetBasis;
    // The exclusive-or comes before the multiplication, as FNV-1a requires; the product wraps
    // modulo 2^64.
    const auto mix = [&](std::uint8_t byte) { hash = (hash ^ byte) * prime; };
    // The sides go in first, so 2 x 8 and 4 x 4 pictures with the same bytes feed different input
    // to the hash. Shifting out the lowest byte first makes the result independent of the
    // machine's byte order.
    for (const int side : {picture.width, picture.height}) {
        for (int shift = 0; shift < 32; shift += 8) {
            mix(static_cast<std::uint8_t>(static_cast<unsigned>(side) >> shift));
        }
    }
    for (const std::uint8_t byte : picture.pixels) {
        mix(byte);
    }
    return hash;
}

}  // namespace velkor
