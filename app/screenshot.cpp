#include "app/screenshot.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <iostream>
#include <memory>
#include <span>
#include <system_error>
#include <utility>

namespace velkor {

namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};

// FreeImage keeps 24 and 32-bit pixels bottom row first in blue-green-red order.
std::unique_ptr<FIBITMAP, BitmapDeleter> bitmapOf(const FrameImage& image) {
    const int channels = channelsOf(image.format);
    std::unique_ptr<FIBITMAP, BitmapDeleter> bitmap(FreeImage_Allocate(image.width, image.height, channels * 8));
    if (bitmap == nullptr) {
        return bitmap;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(channels);
    for (int row = 0; row < image.height; ++row) {
        const std::uint8_t* from = image.pixels.data() + rowBytes * static_cast<std::size_t>(image.height - 1 - row);
        BYTE* to = FreeImage_GetScanLine(bitmap.get(), row);
        for (int x = 0; x < image.width; ++x, from += channels, to += channels) {
            to[FI_RGBA_RED] = from[0];
            to[FI_RGBA_GREEN] = from[1];
            to[FI_RGBA_BLUE] = from[2];
            if (channels == 4) {
                to[FI_RGBA_ALPHA] = from[3];
            }
        }
    }
    return bitmap;
}

}  // namespace

int channelsOf(PixelFormat format) {
    return format == PixelFormat::Rgba ? 4 : 3;
}

void flipRows(std::vector<std::uint8_t>& pixels, int width, int height, int channels) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    if (rowBytes == 0 || height < 2 || pixels.size() < rowBytes * static_cast<std::size_t>(height)) {
        return;
    }
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        const auto at = [&](int row) { return pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row)); };
        std::swap_ranges(at(top), at(top + 1), at(bottom));
    }
}

std::string screenshotFileName(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = moment.time_since_epoch();
    const long long milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - std::chrono::floor<std::chrono::seconds>(sinceEpoch))
            .count();
    char name[64];
    std::snprintf(name, sizeof name, "velkor-%04d%02d%02d-%02d%02d%02d-%03lld.png", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds);
    return name;
}

std::string writePng(const FrameImage& image, const std::filesystem::path& path) {
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
    }
    const std::string shown = path.string();
    if (error) {
        return "Could not save screenshot " + shown + ": " + error.message();
    }
    const auto bitmap = bitmapOf(image);
    if (bitmap == nullptr || FreeImage_Save(FIF_PNG, bitmap.get(), shown.c_str(), PNG_DEFAULT) == FALSE) {
        return "Could not save screenshot " + shown;
    }
    return "Screenshot saved: " + shown;
}

Screenshots::Screenshots(std::filesystem::path folder) : folder_(std::move(folder)) {}

Screenshots::~Screenshots() {
    finish();
}

void Screenshots::request() {
    requestedNames_.push_back(screenshotFileName(std::chrono::system_clock::now()));
}

void Screenshots::afterFrame(int width, int height) {
    collect();
    printWritten(false);
    if (requestedNames_.empty() || width <= 0 || height <= 0) {
        return;
    }
    if (reader_ == nullptr || reader_->width() != width || reader_->height() != height) {
        reader_ = std::make_unique<render::FrameReadback>(width, height, 1);
    }
    GLint readFramebuffer = 0;
    GLint readBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_BACK);
    reader_->start([](std::span<const std::byte>) {});
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    readName_ = requestedNames_.front();
    // Presses within one frame would give the same picture: one file for them.
    requestedNames_.clear();
}

void Screenshots::finish() {
    collect();
    printWritten(true);
}

// Hands a finished read to a writer thread.
void Screenshots::collect() {
    if (reader_ == nullptr || reader_->pendingCount() == 0 || !readName_) {
        return;
    }
    FrameImage image;
    image.width = reader_->width();
    image.height = reader_->height();
    image.format = PixelFormat::Rgba;
    reader_->finishAll([&image](std::span<const std::byte> pixels) {
        image.pixels.resize(pixels.size());
        std::memcpy(image.pixels.data(), pixels.data(), pixels.size());
    });
    const std::filesystem::path path = folder_ / *readName_;
    readName_.reset();
    if (image.pixels.empty()) {
        std::cout << "Could not save screenshot " << path.string() << ": the frame could not be read" << std::endl;
        return;
    }
    flipRows(image.pixels, image.width, image.height, channelsOf(image.format));
    writes_.push_back(std::async(std::launch::async, [image = std::move(image), path] { return writePng(image, path); }));
}

// The lines are printed on the main thread, so they never interleave with the game's own.
void Screenshots::printWritten(bool wait) {
    for (auto write = writes_.begin(); write != writes_.end();) {
        if (wait || write->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            std::cout << write->get() << std::endl;
            write = writes_.erase(write);
        } else {
            ++write;
        }
    }
}

}  // namespace velkor
