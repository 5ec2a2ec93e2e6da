/*
 * Fills a grid of grey heights from a function or an image, and words the refusal of unsuitable
 * sizes. Loading does not apply the size limits itself: loadHeightSamplesOrExit asks
 * heightImageSizeProblem before decoding, when the header can be read, and again afterwards.
 */
#include "scene/height_samples.h"

#include "scene/image_file.h"

#include <algorithm>

namespace velkor::scene {

HeightSamples makeHeightSamples(int width, int height, const std::function<std::uint8_t(int row, int column)>& value) {
    HeightSamples samples;
    samples.width = width;
    samples.height = height;
    samples.values.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The column runs fastest, which is the order HeightSamples::at relies on: at width 4,
            // row 2 and column 1 is value 9.
            samples.values.push_back(value(row, column));
        }
    }
    return samples;
}

std::optional<std::string> heightImageSizeProblem(long long width, long long height, const std::string& path) {
    // One short side is enough to refuse, and this test comes first, so 4 x 2000 is reported as
    // too small.
    if (width < minHeightSamplesPerSide || height < minHeightSamplesPerSide) {
        const std::string limit = std::to_string(minHeightSamplesPerSide);
        return "ERROR: Height map needs at least " + limit + " x " + limit + " pixels: " + path;
    }
    if (width > maxHeightSamplesPerSide || height > maxHeightSamplesPerSide) {
        const std::string limit = std::to_string(maxHeightSamplesPerSide);
        return "ERROR: Height map of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels is larger than the " + limit + " x " + limit + " the terrain can hold: " + path;
    }
    return std::nullopt;
}

std::optional<HeightSamples> loadHeightSamples(const std::string& path, std::string* problem) {
    ImageFile image(path);
    image.convertToGreyscale();
    // Testing after the conversion lets one check catch both an unreadable file and a picture that
    // did not become one byte a pixel.
    if (!image.valid() || image.bitsPerPixel() != 8) {
        if (problem != nullptr) {
            *problem = image.problem().empty() ? std::string(notAnImage) : image.problem();
        }
        return std::nullopt;
    }
    HeightSamples samples;
    samples.width = static_cast<int>(image.width());
    samples.height = static_cast<int>(image.height());
    samples.values.resize(static_cast<std::size_t>(image.width()) * image.height());
    // Rows lie `pitch` bytes apart; only the first `width` bytes of each are pixels.
    for (unsigned row = 0; row < image.height(); ++row) {
        // At width 5 and pitch 8, row 2 is read from byte 16 and stored from value 10.
        const unsigned char* source = image.bits() + static_cast<std::size_t>(row) * image.pitch();
        std::copy_n(source, image.width(), samples.values.begin() + static_cast<std::ptrdiff_t>(row * image.width()));
    }
    return samples;
}

}  // namespace velkor::scene
