/*
 * Takes screenshots without holding up the frame loop. request() queues a file name, afterFrame()
 * starts a read of the back buffer, and the next afterFrame() collects the pixels and hands them
 * to a worker that runs writePng(). The worker returns its console line through a future, which
 * printWritten() prints later on the calling thread. One read is in flight at a time, with
 * readName_ holding its file name, while several writes may overlap in writes_.
 */
#include "app/screenshot.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <utility>

namespace velkor {

namespace {

// Lets unique_ptr free the bitmap on each way out of writePng(), including a failed save.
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
        // Bitmap row 0 takes the last image row: with a height of 1080 it reads row 1079.
        const std::uint8_t* from = image.pixels.data() + rowBytes * static_cast<std::size_t>(image.height - 1 - row);
        // Fetched anew for each row because FreeImage pads scanlines to four bytes: 5 pixels of 24
        // bits fill 15 bytes but take up 16.
        BYTE* to = FreeImage_GetScanLine(bitmap.get(), row);
        for (int x = 0; x < image.width; ++x, from += channels, to += channels) {
            // The FI_RGBA constants give each channel's byte position on this platform, so the
            // copy does not depend on a fixed order.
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

// The error of the call that just failed (one that set none counts as an input/output error).
int lastError() {
    return errno != 0 ? errno : EIO;
}

std::string errorText(int error) {
    return std::generic_category().message(error);
}

struct FileCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// The file a PNG is written into, with the first error its writes met.
struct PngFile {
    std::unique_ptr<std::FILE, FileCloser> stream;
    int writeError = 0;
};

unsigned writeToPng(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* file = static_cast<PngFile*>(handle);
    // Cleared first, since a successful call may leave an old value in errno that would then be
    // reported as this write's error.
    errno = 0;
    const std::size_t written = std::fwrite(buffer, size, count, file->stream.get());
    // Later errors are often just results of the first, so the first one is kept for closePng().
    if (written < count && file->writeError == 0) {
        file->writeError = lastError();
    }
    return static_cast<unsigned>(written);
}

// Fills the read slot of FreeImageIO, which is used here for saving; 0 means that nothing was
// read.
unsigned readFromPng(void*, unsigned, unsigned, fi_handle) {
    return 0;
}

int seekInPng(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<PngFile*>(handle)->stream.get(), offset, origin);
}

long tellInPng(fi_handle handle) {
    return std::ftell(static_cast<PngFile*>(handle)->stream.get());
}

// Flushes and closes the file; the first error of its writes, the flush or the close (a full
// disk often shows only there).
int closePng(PngFile& file) {
    int failure = file.writeError;
    errno = 0;
    if (std::fflush(file.stream.get()) != 0 && failure == 0) {
        failure = lastError();
    }
    errno = 0;
    // release() gives up ownership before the close, so FileCloser does not close the stream a
    // second time. fclose() ends the stream's life even when it fails.
    if (std::fclose(file.stream.release()) != 0 && failure == 0) {
        failure = lastError();
    }
    return failure;
}

// Encodes the bitmap into a new file at `path`; why it could not, or nothing when it could. A
// file left half written is removed (a link in its place is left alone).
std::optional<std::string> savePng(FIBITMAP& bitmap, const std::filesystem::path& path) {
    errno = 0;
    PngFile file{std::unique_ptr<std::FILE, FileCloser>(std::fopen(path.c_str(), "wb"))};
    if (file.stream == nullptr) {
        return errorText(lastError());
    }
    FreeImageIO io{readFromPng, writeToPng, seekInPng, tellInPng};
    // The address of file comes back to the callbacks as their handle, so it must outlive this
    // call.
    const bool encoded = FreeImage_SaveToHandle(FIF_PNG, &bitmap, &io, &file, PNG_DEFAULT) == TRUE;
    // Closed whether or not encoding worked, and before the result is judged: the encoder can
    // succeed while buffered bytes fail to reach the disk.
    const int failure = closePng(file);
    if (encoded && failure == 0) {
        return std::nullopt;
    }
    std::error_code ignored;
    // symlink_status() looks at the entry itself and not at a link's target.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored))) {
        std::filesystem::remove(path, ignored);
    }
    return failure != 0 ? errorText(failure) : std::string("the PNG encoder failed");
}

}  // namespace

int channelsOf(PixelFormat format) {
    return format == PixelFormat::Rgba ? 4 : 3;
}

void flipRows(std::vector<std::uint8_t>& pixels, int width, int height, int channels) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // An empty row, a single row or a buffer too small for the given size leaves the pixels
    // untouched.
    if (rowBytes == 0 || height < 2 || pixels.size() < rowBytes * static_cast<std::size_t>(height)) {
        return;
    }
    // The rows are swapped in pairs from the outside in. With a height of 5 these are 0 and 4,
    // then 1 and 3, and row 2 stays in place.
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

// Runs on a worker thread, so failures come back as text for printWritten() and are not printed
// here.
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
    if (bitmap == nullptr) {
        return "Could not save screenshot " + shown + ": no memory for the picture";
    }
    if (const std::optional<std::string> reason = savePng(*bitmap, path)) {
        return "Could not save screenshot " + shown + ": " + *reason;
    }
    return "Screenshot saved: " + shown;
}

Screenshots::Screenshots(std::filesystem::path folder) : folder_(std::move(folder)) {}

Screenshots::~Screenshots() {
    finish();
}

void Screenshots::request() {
    // The name is made at the key press, so it carries that time and not the time of the frame or
    // of the write.
    requestedNames_.push_back(screenshotFileName(std::chrono::system_clock::now()));
}

void Screenshots::afterFrame(int width, int height) {
    // Must come first: the code below may replace reader_ and overwrite readName_, which would
    // lose the read started after the previous frame.
    collect();
    printWritten(false);
    // With a zero size the requested names stay queued for a later frame.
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
    // The read buffer belongs to the bound framebuffer, so it is saved after binding framebuffer 0
    // and put back before the earlier binding returns. Otherwise the wrong framebuffer's setting
    // would be changed.
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_BACK);
    // This callback drops what it is given; collect() takes its copy through finishAll().
    reader_->start([](std::span<const std::byte>) {});
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    // The earliest press names the file.
    readName_ = requestedNames_.front();
    // Presses within one frame would give the same picture: one file for them.
    requestedNames_.clear();
}

void Screenshots::finish() {
    // Collecting first turns a pending read into a write, so the wait below covers it too.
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
        // Copied because the worker needs the pixels after this callback has returned.
        image.pixels.resize(pixels.size());
        std::memcpy(image.pixels.data(), pixels.data(), pixels.size());
    });
    const std::filesystem::path path = folder_ / *readName_;
    // Reset before the check below, so a failed read is not collected again.
    readName_.reset();
    if (image.pixels.empty()) {
        std::cout << "Could not save screenshot " << path.string() << ": the frame could not be read" << std::endl;
        return;
    }
    // Puts the top row first, as FrameImage requires; bitmapOf() relies on that when it reverses
    // the rows for FreeImage.
    flipRows(image.pixels, image.width, image.height, channelsOf(image.format));
    // The task owns its image and path, so the next read can start meanwhile. The future is kept
    // because destroying one from std::async would block until the write ends.
    writes_.push_back(std::async(std::launch::async, [image = std::move(image), path] { return writePng(image, path); }));
}

// The lines are printed on the main thread, so they never interleave with the game's own.
void Screenshots::printWritten(bool wait) {
    for (auto write = writes_.begin(); write != writes_.end();) {
        if (wait || write->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            // get() empties the future, so the entry is erased at once. erase() returns the next
            // entry, which is why the loop header does not advance.
            std::cout << write->get() << std::endl;
            write = writes_.erase(write);
        } else {
            ++write;
        }
    }
}

}  // namespace velkor
