#pragma once
// Reads frames back from GL through a ring of pixel-buffer objects: a read started on one frame
// is mapped on a later one, so the frame that asks for it does not wait for the copy.

#include "render/gl_handle.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace velkor::render {

class FrameReadback {
public:
    // Receives one frame: width x height RGBA pixels, 4 bytes each, bottom row first; an empty
    // span when the driver could not map the buffer (the frame is lost, its place is kept).
    using FrameSink = std::function<void(std::span<const std::byte> pixels)>;

    // `depth` reads may be under way at once (at least 1).
    FrameReadback(int width, int height, int depth = 2);

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t frameBytes() const;
    std::size_t pendingCount() const { return pending_; }

    // Starts reading (0, 0, width, height) of the bound read framebuffer and read buffer. When
    // every buffer of the ring is in use, the oldest read is handed to `sink` first.
    void start(const FrameSink& sink);
    // Hands every started read to `sink`, oldest first.
    void finishAll(const FrameSink& sink);

private:
    void finishOldest(const FrameSink& sink);

    int width_;
    int height_;
    std::vector<gl::Buffer> buffers_;
    // The oldest pending read is at oldest_; pending_ reads follow it around the ring.
    std::size_t oldest_ = 0;
    std::size_t pending_ = 0;
};

}  // namespace velkor::render
