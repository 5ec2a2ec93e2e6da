#include "tests/support/image_similarity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using velkor::GrayImage;

GrayImage makeImage(int width, int height, const std::function<int(int, int)>& value) {
    GrayImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(value(x, y));
        }
    }
    return image;
}

// A textured picture: stripes, a gradient and a bright square, like a rendered view has edges,
// smooth areas and detail.
int scene(int x, int y) {
    const int stripes = (x / 3 + y / 5) % 2 == 0 ? 40 : 0;
    const int square = x > 20 && x < 40 && y > 10 && y < 30 ? 120 : 0;
    return 30 + x + stripes + square;
}

struct SimilarityCase {
    std::string name;
    std::function<int(int, int)> changed;
    double lowest;
    double highest;
};

class Similarity : public ::testing::TestWithParam<SimilarityCase> {};

TEST_P(Similarity, RanksChangesByHowVisibleTheyAre) {
    const SimilarityCase& c = GetParam();
    const GrayImage reference = makeImage(64, 48, scene);
    const double ssim = velkor::structuralSimilarity(reference, makeImage(64, 48, c.changed));
    EXPECT_GE(ssim, c.lowest);
    EXPECT_LE(ssim, c.highest);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Similarity,
    ::testing::Values(SimilarityCase{"identical", scene, 1.0, 1.0},
                      // One grey level brighter everywhere: no one can tell.
                      SimilarityCase{"onelevelbrighter", [](int x, int y) { return scene(x, y) + 1; }, 0.99, 0.99999},
                      // Every fourth pixel of one column off by 2: a faint filter difference.
                      SimilarityCase{"faintspecks", [](int x, int y) { return scene(x, y) + (x == 30 && y % 4 == 0 ? 2 : 0); },
                                     0.99, 0.99999},
                      // The stripes gone: the texture detail is lost.
                      SimilarityCase{"detaillost", [](int x, int y) { return 50 + x + (x > 20 && x < 40 && y > 10 && y < 30 ? 120 : 0); },
                                     0.0, 0.6},
                      // Negative: structure turned upside down.
                      SimilarityCase{"inverted", [](int x, int y) { return 255 - scene(x, y); }, -1.0, 0.0}),
    [](const ::testing::TestParamInfo<SimilarityCase>& testCase) { return testCase.param.name; });

TEST(Similarity, PicturesThatCannotBeComparedScoreZero) {
    const GrayImage picture = makeImage(64, 48, scene);
    EXPECT_EQ(velkor::structuralSimilarity(picture, makeImage(48, 64, scene)), 0.0);
    const GrayImage tiny = makeImage(10, 10, scene);
    EXPECT_EQ(velkor::structuralSimilarity(tiny, tiny), 0.0);
}

TEST(SimilarityScale, BringsTheShorterSideNearTwoHundredFiftySixPixels) {
    EXPECT_EQ(velkor::similarityScale(1024, 768), 3);
    EXPECT_EQ(velkor::similarityScale(512, 384), 2);
    EXPECT_EQ(velkor::similarityScale(320, 240), 1);
    EXPECT_EQ(velkor::similarityScale(100, 50), 1);
}

TEST(AverageDown, RoundsBlockMeansAndDropsPartialBlocks) {
    // 5 x 3: one whole 2 x 2 block pair per row of blocks; the last column and row are dropped.
    const GrayImage image = makeImage(5, 3, [](int x, int y) { return 10 * x + y; });
    const GrayImage down = velkor::averageDown(image, 2);
    ASSERT_EQ(down.width, 2);
    ASSERT_EQ(down.height, 1);
    // (0 + 10 + 1 + 11) / 4 = 5.5 rounds up to 6; (20 + 30 + 21 + 31) / 4 = 25.5 to 26.
    EXPECT_EQ(down.at(0, 0), 6);
    EXPECT_EQ(down.at(1, 0), 26);
}

TEST(Luminance, WeighsTheChannelsAndTurnsTheRowsTopFirst) {
    // Bottom row red, top row white, as glReadPixels hands them over.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0, 255};
    const GrayImage image = velkor::luminance(velkor::rgbFromBottomUp(rgb.data(), 2, 2));
    EXPECT_EQ(image.at(0, 0), 255);
    EXPECT_EQ(image.at(1, 0), 29);
    EXPECT_EQ(image.at(0, 1), 76);
    EXPECT_EQ(image.at(1, 1), 150);
}

}  // namespace
