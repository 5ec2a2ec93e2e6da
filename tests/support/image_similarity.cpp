/*
 * Turns colour pictures into grey ones, shrinks them and scores how alike two of them are. A
 * caller goes from luminance through averageDown, with the factor from similarityScale, to
 * structuralSimilarity; that last step does not shrink anything itself. The score rests on
 * filterValid, which gives Gaussian-weighted local means, from which variances and covariance are
 * derived.
 */
#include "tests/support/image_similarity.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velkor {

namespace {

constexpr int windowSize = 11;
constexpr double windowSigma = 1.5;
constexpr double dynamicRange = 255.0;
// The two constants come to 6.5025 and 58.5225. They keep the quotient defined where both pictures
// are black or flat, when the means or variances are 0.
constexpr double c1 = (0.01 * dynamicRange) * (0.01 * dynamicRange);
constexpr double c2 = (0.03 * dynamicRange) * (0.03 * dynamicRange);

// The separable window's one-dimensional weights, summing to 1.
std::array<double, windowSize> gaussianWeights() {
    std::array<double, windowSize> weights{};
    double sum = 0.0;
    for (int i = 0; i < windowSize; ++i) {
        // Runs from -5 to 5, so the middle weight, at index 5, is the largest.
        const double offset = i - windowSize / 2;
        weights[static_cast<std::size_t>(i)] = std::exp(-offset * offset / (2.0 * windowSigma * windowSigma));
        sum += weights[static_cast<std::size_t>(i)];
    }
    for (double& weight : weights) {
        // With weights that sum to 1, a flat area keeps its value, and the mean of squares less
        // the square of the mean is a true variance.
        weight /= sum;
    }
    return weights;
}

// A picture of doubles of the same size.
struct Field {
    int width = 0;
    int height = 0;
    std::vector<double> values;

    double& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    double at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// The window-weighted mean of `value(x, y)` at every position where the window fits ("valid"
// filtering), horizontal pass then vertical pass.
template <typename Value>
Field filterValid(int width, int height, Value value) {
    static const std::array<double, windowSize> weights = gaussianWeights();
    // Both sides must be at least windowSize, or these sizes drop to zero or below;
    // structuralSimilarity checks this before it calls. A 256 x 256 picture gives 246 x 246
    // positions.
    const int outWidth = width - windowSize + 1;
    const int outHeight = height - windowSize + 1;
    // The first pass narrows the width only and keeps every row, because the vertical pass needs
    // all 11 rows under each window. Two passes take 22 products a position instead of 121.
    Field rows{outWidth, height, std::vector<double>(static_cast<std::size_t>(outWidth) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            double sum = 0.0;
            for (int k = 0; k < windowSize; ++k) {
                sum += weights[static_cast<std::size_t>(k)] * value(x + k, y);
            }
            rows.at(x, y) = sum;
        }
    }
    Field out{outWidth, outHeight, std::vector<double>(static_cast<std::size_t>(outWidth) * outHeight)};
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            double sum = 0.0;
            for (int k = 0; k < windowSize; ++k) {
                sum += weights[static_cast<std::size_t>(k)] * rows.at(x, y + k);
            }
            out.at(x, y) = sum;
        }
    }
    return out;
}

}  // namespace

GrayImage luminance(const RgbImage& picture) {
    GrayImage image{picture.width, picture.height, std::vector<std::uint8_t>(static_cast<std::size_t>(picture.width) * picture.height)};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* pixel = picture.at(x, y);
            // The weights sum to 1, so white stays 255; a pixel of (200, 60, 40) gives 99.58 and
            // is stored as 100.
            const double luma = 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2];
            image.pixels[static_cast<std::size_t>(y) * picture.width + x] =
                static_cast<std::uint8_t>(std::clamp(std::lround(luma), 0L, 255L));
        }
    }
    return image;
}

int similarityScale(int width, int height) {
    // 1024 x 768 gives 768 / 256 = 3, and 800 x 600 gives 2.34, rounded to 2. Small pictures would
    // round to 0, hence the lower bound of 1.
    return std::max(1, static_cast<int>(std::lround(std::min(width, height) / 256.0)));
}

GrayImage averageDown(const GrayImage& image, int factor) {
    factor = std::max(factor, 1);
    // Integer division drops the partial blocks: 1024 x 768 with factor 3 becomes 341 x 256.
    GrayImage out{image.width / factor, image.height / factor, {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    const int blockArea = factor * factor;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sum = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    sum += image.at(x * factor + dx, y * factor + dy);
                }
            }
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                static_cast<std::uint8_t>((sum + blockArea / 2) / blockArea);
        }
    }
    return out;
}

double structuralSimilarity(const GrayImage& a, const GrayImage& b) {
    if (a.width != b.width || a.height != b.height || a.width < windowSize || a.height < windowSize) {
        return 0.0;
    }
    const int w = a.width;
    const int h = a.height;
    const auto va = [&](int x, int y) { return static_cast<double>(a.at(x, y)); };
    const auto vb = [&](int x, int y) { return static_cast<double>(b.at(x, y)); };
    const Field meanA = filterValid(w, h, va);
    const Field meanB = filterValid(w, h, vb);
    const Field squareA = filterValid(w, h, [&](int x, int y) { return va(x, y) * va(x, y); });
    const Field squareB = filterValid(w, h, [&](int x, int y) { return vb(x, y) * vb(x, y); });
    const Field product = filterValid(w, h, [&](int x, int y) { return va(x, y) * vb(x, y); });
    double sum = 0.0;
    for (std::size_t i = 0; i < meanA.values.size(); ++i) {
        const double ma = meanA.values[i];
        const double mb = meanB.values[i];
        // Variance as the mean of squares less the squared mean; the covariance below follows the
        // same pattern with the product of both pictures.
        const double varianceA = squareA.values[i] - ma * ma;
        const double varianceB = squareB.values[i] - mb * mb;
        const double covariance = product.values[i] - ma * mb;
        // Flat pictures of 100 and 110 have no variance, so the c2 terms cancel and leave 22006.5
        // / 22106.5, about 0.995. Identical pictures give 1 at each position.
        sum += ((2.0 * ma * mb + c1) * (2.0 * covariance + c2)) /
               ((ma * ma + mb * mb + c1) * (varianceA + varianceB + c2));
    }
    return sum / static_cast<double>(meanA.values.size());
}

}  // namespace velkor
