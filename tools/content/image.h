#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velkor::content {

// A picture being painted: float channels in 0..1, rows from the top as a person sees it.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<float> data;

    Image() = default;
    Image(int w, int h, int c, float fill = 0.0f)
        : width(w), height(h), channels(c), data(static_cast<size_t>(w) * h * c, fill) {}

    float* at(int x, int y) { return &data[(static_cast<size_t>(y) * width + x) * channels]; }
    const float* at(int x, int y) const {
        return &data[(static_cast<size_t>(y) * width + x) * channels];
    }
    glm::vec3 rgb(int x, int y) const {
        const float* p = at(x, y);
        return channels >= 3 ? glm::vec3(p[0], p[1], p[2]) : glm::vec3(p[0]);
    }
    void setRgb(int x, int y, glm::vec3 c) {
        float* p = at(x, y);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    float value(int x, int y) const { return at(x, y)[0]; }
    void setValue(int x, int y, float v) { at(x, y)[0] = v; }
};

enum class ImageFormat { Png, Jpg };

// Encodes 1 channel as 8-bit grey, 3 as 24-bit and 4 as 32-bit with alpha. The bytes are the
// same on every run, so the generated folder is reproducible.
std::vector<uint8_t> encodeImage(const Image& image, ImageFormat format);

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void writeImage(const std::filesystem::path& path, const Image& image);

// Format chosen from the file name's extension (".jpg" or ".png").
ImageFormat formatForPath(const std::filesystem::path& path);

}  // namespace velkor::content
