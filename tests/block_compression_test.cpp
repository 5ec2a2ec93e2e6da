/*
 * Checks the BC1 and BC4 block compressors by decoding their output with small decoders written
 * here and comparing the pixels with the input. Colour blocks go through blockOf, the compressor
 * and decodeBc1, and the largest channel difference is held against a limit for each case. Further
 * tests cover random colours, single-channel blocks and the cutting of whole planes into blocks.
 */
#include "scene/block_compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using velkor::scene::compressBc1Block;
using velkor::scene::compressBc4Block;

// What a texture unit reads from a BC1 block without alpha: four colours when the first end is
// the larger, else three and transparent black.
std::array<std::array<int, 3>, 16> decodeBc1(const std::array<std::uint8_t, 8>& block) {
    // Both ends are 16-bit little-endian values. Their order as plain integers selects the palette
    // mode below.
    const int first = block[0] | (block[1] << 8), second = block[2] | (block[3] << 8);
    // Widens 5 and 6 bits to 8 by repeating the top bits at the bottom, so that 0 stays 0 and 31
    // becomes 248 | 7 = 255. A plain shift would never reach full white.
    const auto expand = [](int c) {
        const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
        return std::array<int, 3>{(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
    };
    const std::array<int, 3> a = expand(first), b = expand(second);
    std::array<std::array<int, 3>, 4> palette{a, b, {}, {}};
    for (int k = 0; k < 3; ++k) {
        palette[2][k] = first > second ? (2 * a[k] + b[k]) / 3 : (a[k] + b[k]) / 2;
        palette[3][k] = first > second ? (a[k] + 2 * b[k]) / 3 : -1;  // -1: transparent black
    }
    // Two bits per pixel, with pixel 0 in the lowest bits. The last byte is cast first because
    // shifting it by 24 as an int could run into the sign bit.
    const std::uint32_t indices =
        block[4] | (block[5] << 8) | (block[6] << 16) | (static_cast<std::uint32_t>(block[7]) << 24);
    std::array<std::array<int, 3>, 16> pixels{};
    for (int i = 0; i < 16; ++i) {
        pixels[i] = palette[(indices >> (2 * i)) & 3];
    }
    return pixels;
}

// The one-channel counterpart: two 8-bit ends, then sixteen 3-bit indices in 48 bits, lowest
// first.
std::array<int, 16> decodeBc4(const std::array<std::uint8_t, 8>& block) {
    const int a = block[0], b = block[1];
    std::array<int, 8> values{a, b};
    for (int i = 2; i < 8; ++i) {
        // With the first end larger, six values lie between the ends: 255 and 0 give (6 * 255 + 0)
        // / 7 = 218 for index 2. Otherwise only four lie between, and indices 6 and 7 mean 0 and
        // 255.
        values[i] = a > b    ? ((8 - i) * a + (i - 1) * b) / 7
                    : i < 6  ? ((6 - i) * a + (i - 1) * b) / 5
                    : i == 6 ? 0
                             : 255;
    }
    std::uint64_t indices = 0;
    for (int i = 0; i < 6; ++i) {
        indices |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    }
    std::array<int, 16> decoded{};
    for (int i = 0; i < 16; ++i) {
        decoded[i] = values[(indices >> (3 * i)) & 7];
    }
    return decoded;
}

// Compresses and decodes one block and returns the worst difference found in any channel of any
// pixel, so one bad pixel is not averaged away.
int largestColourError(const std::array<std::uint8_t, 48>& pixels) {
    const auto decoded = decodeBc1(compressBc1Block(pixels));
    int largest = 0;
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < 3; ++k) {
            largest = std::max(largest, std::abs(decoded[i][k] - pixels[3 * i + k]));
        }
    }
    return largest;
}

// Takes a plain function pointer, so the lambdas passed in must not capture anything. Pixels are
// numbered row by row, four to a row.
std::array<std::uint8_t, 48> blockOf(int (*colour)(int pixel, int channel)) {
    std::array<std::uint8_t, 48> pixels{};
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < 3; ++k) {
            pixels[3 * i + k] = static_cast<std::uint8_t>(colour(i, k));
        }
    }
    return pixels;
}

TEST(BlockCompression, ColourBlocksComeBackAsCloseAsFourColoursWithFiveAndSixBitEndsAllow) {
    struct Case {
        const char* name;
        int (*colour)(int pixel, int channel);
        int largestError;
    };
    // Black, white, pure red and pure blue survive 5 and 6 bits exactly, hence the limits of 0.
    // Other colours may be off by about half a 5-bit step of 8, hence 4. The last case puts the
    // darker colour at pixel 0, so ends stored in pixel order would choose the three-colour mode.
    const Case cases[] = {
        {"one colour",
         [](int, int k) {
             return std::array{200, 37, 90}[k];
         },
         4},
        {"black and white", [](int i, int) { return (i + i / 4) % 2 ? 255 : 0; }, 0},
        {"two colours",
         [](int i, int k) {
             return i < 8 ? std::array{255, 0, 0}[k] : std::array{0, 0, 255}[k];
         },
         0},
        // Sixteen steps shown by four colours: half the distance between two of them at most.
        {"a ramp of grey", [](int i, int) { return i * 17; }, 43},
        {"a ramp from red to blue", [](int i, int k) { return k == 0   ? 255 - i * 17
                                                              : k == 2 ? i * 17
                                                                       : 0; }, 43},
        {"the smaller colour first in the block", [](int i, int) { return i == 0 ? 10 : 240; }, 4},
    };
    for (const Case& c : cases) {
        EXPECT_LE(largestColourError(blockOf(c.colour)), c.largestError) << c.name;
    }
}

TEST(BlockCompression, ColourBlocksNeverUseTheTransparentBlackOfThreeColourBlocks) {
    for (unsigned seed = 1; seed < 200; ++seed) {
        std::array<std::uint8_t, 48> pixels{};
        // Seeding inside the loop ties each block to its seed, so a failure can be repeated from
        // the number in the message.
        std::srand(seed);
        for (std::uint8_t& byte : pixels) {
            byte = static_cast<std::uint8_t>(std::rand() % 256);
        }
        for (const auto& pixel : decodeBc1(compressBc1Block(pixels))) {
            // Fails only when a pixel uses index 3 while the first end is not the larger; that is
            // where decodeBc1 puts -1.
            ASSERT_NE(pixel[0], -1) << "seed " << seed;
        }
    }
}

TEST(BlockCompression, OneChannelBlocksComeBackWithinAFourteenthOfTheirRange) {
    struct Case {
        const char* name;
        int (*value)(int pixel);
        int largestError;
    };
    // Eight evenly spaced values leave seven gaps, so no input is further than a fourteenth of the
    // range from one of them. For the full ramp that is 255 / 14 = 18, plus 1 for rounding. One or
    // two distinct values can be the ends themselves and must come back exactly.
    const Case cases[] = {
        {"one value", [](int) { return 180; }, 0},
        {"two values", [](int i) { return i % 3 ? 20 : 220; }, 0},
        {"a ramp", [](int i) { return i * 17; }, 255 / 14 + 1},
        {"a narrow ramp", [](int i) { return 100 + i; }, 1},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 16> values{};
        for (int i = 0; i < 16; ++i) {
            values[i] = static_cast<std::uint8_t>(c.value(i));
        }
        const std::array<int, 16> decoded = decodeBc4(compressBc4Block(values));
        for (int i = 0; i < 16; ++i) {
            EXPECT_LE(std::abs(decoded[i] - values[i]), c.largestError) << c.name << ", pixel " << i;
        }
    }
}

TEST(BlockCompression, PlanesAreCutIntoBlocksThatRepeatTheLastRowAndColumnPastTheEdge) {
    // 5 x 5 grey: 4 x 4 blocks of 0 and a right column and bottom row of 255.
    velkor::scene::PixelPlane plane{5, 5, 1, std::vector<std::uint8_t>(25, 0)};
    // Fills column 4 and row 4. Block 0 covers only rows and columns 0 to 3, while the other three
    // see nothing but the 255 edge and its repeats.
    for (unsigned i = 0; i < 5; ++i) {
        plane.bytes[i * 5 + 4] = 255;
        plane.bytes[4 * 5 + i] = 255;
    }
    const std::vector<std::uint8_t> blocks = velkor::scene::compressBlocks(plane);
    // Stops the test on a wrong size, because the lambda below copies 8 bytes per block without
    // checking.
    ASSERT_EQ(blocks.size(), velkor::scene::compressedSize(5, 5));
    EXPECT_EQ(blocks.size(), 4u * 8u);
    const auto decoded = [&](int block) {
        std::array<std::uint8_t, 8> bytes{};
        std::copy_n(blocks.begin() + 8 * block, 8, bytes.begin());
        return decodeBc4(bytes);
    };
    EXPECT_EQ(decoded(0), (std::array<int, 16>{}));
    for (int block = 1; block < 4; ++block) {
        const std::array<int, 16> pixels = decoded(block);
        EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](int v) { return v == 255; })) << "block " << block;
    }
    // Three channels make colour blocks of the same size.
    const velkor::scene::PixelPlane colour{6, 9, 3, std::vector<std::uint8_t>(6 * 9 * 3, 77)};
    // 6 x 9 pixels round up to 2 blocks across and 3 down, at 8 bytes each.
    EXPECT_EQ(velkor::scene::compressBlocks(colour).size(), 2u * 3u * 8u);
}

}  // namespace
