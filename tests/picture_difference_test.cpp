/*
 * Compares a gradient picture with altered copies of itself and checks the count of changed
 * pixels, the largest change, the box around them and the fingerprint. Each case is a list of
 * small edits made by shift() and applied in order to a fresh gradient, so the expected numbers
 * can be read off the edits. Separate tests cover pictures of unequal size, the picture that shows
 * the differences, and the turning of bottom-up rows.
 */
#include "tests/support/picture_difference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using velkor::RgbImage;

// A 16 x 12 picture with a gradient in every channel, so no two neighbours are alike.
RgbImage gradient() {
    RgbImage picture{16, 12, std::vector<std::uint8_t>(16 * 12 * 3)};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* pixel = picture.pixels.data() + (y * picture.width + x) * 3;
            // The largest values are 150, 165 and 126, so no channel wraps around in its byte.
            pixel[0] = static_cast<std::uint8_t>(10 * x);
            pixel[1] = static_cast<std::uint8_t>(15 * y);
            pixel[2] = static_cast<std::uint8_t>(100 + x + y);
        }
    }
    return picture;
}

// Adds `change` to one channel of the pixel at (x, y).
std::function<void(RgbImage&)> shift(int x, int y, int channel, int change) {
    return [=](RgbImage& picture) {
        std::uint8_t& value = picture.pixels[static_cast<std::size_t>((y * picture.width + x) * 3 + channel)];
        // The sum is cut to a byte, so passing 0 or 255 would wrap and change the size of the
        // difference. The edits here stay inside: red 90 plus 100 gives 190.
        value = static_cast<std::uint8_t>(value + change);
    };
}

// The expected values are the count, the largest change, then left, top, right and bottom. The box
// includes its last column and row: one pixel at (3, 4) gives 3, 4, 3, 4.
struct DifferenceCase {
    std::string name;
    std::vector<std::function<void(RgbImage&)>> changes;
    velkor::PictureDifference expected;
};

class PictureDifferenceCases : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(PictureDifferenceCases, CountsTheChangedPixelsTheirLargestChangeAndTheirBox) {
    const DifferenceCase& c = GetParam();
    RgbImage changed = gradient();
    for (const auto& change : c.changes) {
        change(changed);
    }
    const velkor::PictureDifference found = velkor::comparePictures(gradient(), changed);
    EXPECT_EQ(found.changedPixels, c.expected.changedPixels);
    EXPECT_EQ(found.largestChange, c.expected.largestChange);
    // Without a change there is no box to compare, so the -1 values of the identical case are not
    // looked at.
    if (c.expected.changedPixels > 0) {
        EXPECT_EQ(found.left, c.expected.left);
        EXPECT_EQ(found.top, c.expected.top);
        EXPECT_EQ(found.right, c.expected.right);
        EXPECT_EQ(found.bottom, c.expected.bottom);
    }
    EXPECT_EQ(velkor::pictureFingerprint(changed) == velkor::pictureFingerprint(gradient()), c.expected.changedPixels == 0);
}

// The case names become part of the test names, where GoogleTest does not take spaces.
INSTANTIATE_TEST_SUITE_P(
    Changes, PictureDifferenceCases,
    ::testing::Values(DifferenceCase{"identical", {}, {0, 0, 0, 0, -1, -1}},
                      // One level of blue in one pixel is a change, however small.
                      DifferenceCase{"onelevel", {shift(3, 4, 2, 1)}, {1, 1, 3, 4, 3, 4}},
                      // Both channels of one pixel count as one pixel, by the larger change.
                      DifferenceCase{"twochannels", {shift(5, 2, 0, 2), shift(5, 2, 1, -7)}, {1, 7, 5, 2, 5, 2}},
                      // The box spans pixels far apart, from the top left to the bottom right.
                      DifferenceCase{"spread",
                                     {shift(12, 1, 1, 3), shift(2, 9, 0, 40), shift(7, 5, 2, 2)},
                                     {3, 40, 2, 1, 12, 9}},
                      DifferenceCase{"corners", {shift(0, 0, 0, 1), shift(15, 11, 2, 1)}, {2, 1, 0, 0, 15, 11}}),
    [](const ::testing::TestParamInfo<DifferenceCase>& testCase) { return testCase.param.name; });

TEST(PictureDifference, PicturesOfDifferentSizesDifferEverywhere) {
    const RgbImage picture = gradient();
    // The same bytes with width and height swapped, so the fingerprints can differ only if the
    // size counts too.
    const RgbImage turned{12, 16, picture.pixels};
    const velkor::PictureDifference found = velkor::comparePictures(picture, turned);
    // The larger width times the larger height, 256, although each picture has just 192 pixels.
    EXPECT_EQ(found.changedPixels, 16 * 16);
    EXPECT_EQ(found.largestChange, 255);
    EXPECT_NE(velkor::pictureFingerprint(picture), velkor::pictureFingerprint(turned));
}

TEST(PictureDifference, DifferencePictureMarksChangedPixelsRedAndDimsTheRest) {
    RgbImage changed = gradient();
    shift(4, 6, 1, 1)(changed);
    shift(9, 3, 0, 100)(changed);
    const RgbImage shown = velkor::differencePicture(gradient(), changed);
    ASSERT_EQ(shown.pixels.size(), changed.pixels.size());
    const std::uint8_t* faint = shown.at(4, 6);
    const std::uint8_t* strong = shown.at(9, 3);
    // A change of a single level must still stand out, so it gets at least half of full red.
    EXPECT_GE(faint[0], 128);
    EXPECT_EQ(strong[0], 255);
    // Bytes cannot be negative, so a sum of 0 means that green and blue are 0 in both pixels.
    EXPECT_EQ(faint[1] + faint[2] + strong[1] + strong[2], 0);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{15, 11}, std::pair{8, 8}}) {
        const std::uint8_t* unchanged = shown.at(x, y);
        EXPECT_EQ(unchanged[0], unchanged[1]);
        EXPECT_EQ(unchanged[1], unchanged[2]);
        EXPECT_LT(unchanged[0], 64);
    }
}

TEST(PictureDifference, BottomUpRowsAreTurnedTopFirst) {
    const std::vector<std::uint8_t> bottomUp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The two rows of six bytes change places, while the order within each row stays.
    const RgbImage picture = velkor::rgbFromBottomUp(bottomUp.data(), 2, 2);
    EXPECT_EQ(picture.pixels, (std::vector<std::uint8_t>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
