/*
 * Queues pixel reads in a ring of buffers and hands them to the sink in the order they were
 * started. A read goes into the slot after the newest pending one, and finishing the oldest frees
 * its slot. Reads stay pending until the ring is full or finishAll is called, so a caller must
 * call finishAll to get the last frames.
 */
#include "render/frame_readback.h"

#include <algorithm>

namespace velkor::render {

FrameReadback::FrameReadback(int width, int height, int depth)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    const auto count = static_cast<std::size_t>(std::max(depth, 1));
    for (std::size_t index = 0; index < count; ++index) {
        gl::Buffer buffer = gl::genBuffer();
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer.get());
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(frameBytes()), nullptr, GL_STREAM_READ);
        buffers_.push_back(std::move(buffer));
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

std::size_t FrameReadback::frameBytes() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
}

void FrameReadback::start(const FrameSink& sink) {
    // A full ring would make the next slot the oldest one, overwriting a frame not yet delivered.
    if (pending_ == buffers_.size()) {
        finishOldest(sink);
    }
    // With 2 buffers, oldest_ at 1 and one read pending, this gives (1 + 1) % 2 = 0.
    const std::size_t next = (oldest_ + pending_) % buffers_.size();
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[next].get());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // With a pack buffer bound, the last argument is an offset into it.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    ++pending_;
}

void FrameReadback::finishAll(const FrameSink& sink) {
    while (pending_ > 0) {
        finishOldest(sink);
    }
}

void FrameReadback::finishOldest(const FrameSink& sink) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[oldest_].get());
    const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(frameBytes()),
                                          GL_MAP_READ_BIT);
    if (mapped != nullptr) {
        // The span points into mapped memory, so the sink must copy what it wants to keep before
        // it returns.
        sink(std::span<const std::byte>(static_cast<const std::byte*>(mapped), frameBytes()));
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    } else {
        sink({});
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    oldest_ = (oldest_ + 1) % buffers_.size();
    --pending_;
}

}  // namespace velkor::render
