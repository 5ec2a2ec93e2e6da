#pragma once
// PrintScreen: the whole window as a PNG in the player's screenshot folder. The
// pixels are read back through the frame reader (the read is started after one frame is drawn
// and collected after the next), and the file is encoded and written on a worker thread, so
// the frames go on while a screenshot is taken.

#include "render/frame_readback.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

enum class PixelFormat { Rgb, Rgba };

int channelsOf(PixelFormat format);

// Pixels of one picture, 8 bits per channel, tightly packed, top row first.
struct FrameImage {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Rgb;
    std::vector<std::uint8_t> pixels;
};

// Reverses the row order of a tightly packed image in place (GL reads bottom row first).
void flipRows(std::vector<std::uint8_t>& pixels, int width, int height, int channels);

// "velkor-YYYYMMDD-HHMMSS-mmm.png" for a moment, in local time.
std::string screenshotFileName(std::chrono::system_clock::time_point moment);

// Writes the image as a PNG, creating the folder if missing. Returns the console line: the
// saved path, or why it could not be saved.
std::string writePng(const FrameImage& image, const std::filesystem::path& path);

class Screenshots {
public:
    explicit Screenshots(std::filesystem::path folder);
    ~Screenshots();
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    // Asks for the next frame drawn (called from the key handler).
    void request();
    // After a frame is drawn, before buffers swap: collects the read started after the frame
    // before, then starts reading this frame's back buffer if a screenshot was asked for.
    void afterFrame(int width, int height);
    // Waits for everything in flight (at shutdown).
    void finish();

private:
    void collect();
    void printWritten(bool wait);

    std::filesystem::path folder_;
    std::unique_ptr<render::FrameReadback> reader_;
    std::vector<std::string> requestedNames_;
    std::optional<std::string> readName_;
    std::vector<std::future<std::string>> writes_;
};

}  // namespace velkor
